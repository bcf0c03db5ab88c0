#include "vcl/dialogs/TOpenDialog.h"

#include "vcl/classes/PropertyTable.h"
#include "vcl/dialogs/internal/OpenFileDialog.h"
#include "vcl/forms/TCustomForm.h"
#include "vcl/forms/internal/FocusReturn.h"
#include "vcl/forms/internal/UncachedPaint.h"

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TOpenDialog::Execute()
{
    auto* form = dynamic_cast<TCustomForm*>(Owner());
    vcl::FocusReturn focusReturn(form);
    const vcl::UncachedPaint uncached;
    vcl::OpenFileDialog dialog(form ? form->Widget() : nullptr);
    const int result = dialog.exec();
    if (dialog.Failure())
        throw Exception(AnsiString(*dialog.Failure()));
    if (result != QDialog::Accepted)
        return false;
    fileName_ = AnsiString(dialog.Chosen());
    return true;
}

const vcl::PropertyTable& TOpenDialog::ClassProperties()
{
    // clang-format off
    static const vcl::PropertyTable table = vcl::PropertyTable(&TComponent::ClassProperties())
        .Integer("Left", &TOpenDialog::SetDesignLeft)
        .Integer("Top", &TOpenDialog::SetDesignTop);
    // clang-format on
    return table;
}
