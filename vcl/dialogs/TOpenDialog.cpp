#include "vcl/dialogs/TOpenDialog.h"

#include "vcl/classes/PropertyTable.h"
#include "vcl/forms/TCustomForm.h"

#include <QFile>
#include <QFileDialog>

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TOpenDialog::Execute()
{
    auto* form = dynamic_cast<TCustomForm*>(Owner());
    QFileDialog dialog(form ? form->Widget() : nullptr);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = AnsiString(QFile::encodeName(dialog.selectedFiles().front()).toStdString());
    return true;
}

const vcl::PropertyTable& TOpenDialog::ClassProperties()
{
    static const vcl::PropertyTable table = vcl::PropertyTable(&TComponent::ClassProperties())
        .Integer("Left", &TOpenDialog::SetDesignLeft)
        .Integer("Top", &TOpenDialog::SetDesignTop);
    return table;
}
