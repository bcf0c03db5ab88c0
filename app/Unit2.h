#pragma once
// The open window: an empty window that exists, hidden, from start-up to exit.

#include "Exports.h"
#include "vcl/forms/TCustomForm.h"

class Topenform : public TForm {
public:
    explicit Topenform(TComponent* Owner);
    const vcl::FormClass& FormClass() const override;
};

extern Topenform* openform EXPORTED_AS("_openform");
