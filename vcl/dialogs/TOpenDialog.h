#pragma once
// The file-open dialog, run modally. No filter, title or starting directory of
// its own: any file can be chosen.

#include "vcl/classes/DesignPosition.h"
#include "vcl/classes/TComponent.h"

class TOpenDialog : public TComponent, public vcl::DesignPosition {
public:
    explicit TOpenDialog(TComponent* AOwner);

    // True when the user confirmed a file, false when cancelled or closed.
    // Throws Exception when the confirmed name stands for several files.
    bool Execute();
    AnsiString GetFileName() const { return fileName_; }

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    AnsiString fileName_;
};
