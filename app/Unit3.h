#pragma once
// The add window: an empty window that exists, hidden, from start-up to exit.

#include "Exports.h"
#include "vcl/forms/TCustomForm.h"

class Taddform : public TForm {
public:
    explicit Taddform(TComponent* Owner);
    const vcl::FormClass& FormClass() const override;
};

extern Taddform* addform EXPORTED_AS("_addform");
