#include "vcl/stdctrls/TEdit.h"

#include "vcl/classes/PropertyTable.h"
#include "vcl/classes/internal/QtString.h"
#include "vcl/forms/GuardedCalls.h"

#include <QLineEdit>

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner), edit_(MakeWidget<QLineEdit>())
{
    QObject::connect(edit_, &QLineEdit::textEdited, [this](const QString& text) { Typed(text); });
}

void TEdit::SetText(const AnsiString& text)
{
    // Compared before text_ is overwritten; setting equal text fires nothing.
    bool changed = text != text_;
    text_ = text;
    // While this is set Typed returns early, so text_ keeps its bytes instead of a conversion back
    // from QString.
    settingText_ = true;
    edit_->setText(vcl::ToQString(text));
    settingText_ = false;
    if (changed)
        vcl::Fire(onChange_, this);
}

void TEdit::Typed(const QString& text)
{
    if (settingText_)
        return;
    text_ = vcl::FromQString(text);
    vcl::Fire(onChange_, this);
}

const vcl::PropertyTable& TEdit::ClassProperties()
{
    // clang-format off
    static const vcl::PropertyTable table = vcl::PropertyTable(&TControl::ClassProperties())
        .String("Text", &TEdit::SetText)
        .Event("OnChange", &TEdit::SetOnChange);
    // clang-format on
    return table;
}
