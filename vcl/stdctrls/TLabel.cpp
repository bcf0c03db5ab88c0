#include "vcl/stdctrls/TLabel.h"

#include "vcl/classes/PropertyTable.h"
#include "vcl/classes/internal/QtString.h"

#include <QFontMetrics>
#include <QLabel>

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner), label_(MakeWidget<QLabel>())
{
    label_->setTextFormat(Qt::PlainText);
}

void TLabel::SetText(const AnsiString& caption)
{
    caption_ = caption;
    Refresh();
}

void TLabel::SetRoom(int width)
{
    room_ = width;
    Refresh();
}

void TLabel::SetFocusControl(TControl* control)
{
    focusControl_ = control;
    label_->setBuddy(control ? control->Widget() : nullptr);
    Refresh();
}

void TLabel::Notification(TComponent* component, TOperation operation)
{
    TControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == focusControl_)
        SetFocusControl(nullptr);
}

void TLabel::Refresh()
{
    QString whole = vcl::ToQString(caption_);
    QString text = whole;
    QFontMetrics metrics(label_->font());
    if (room_ > 0)
        text = metrics.elidedText(text, Qt::ElideMiddle, room_);
    label_->setAccessibleName(whole);
    // A label with a buddy reads "&" as a mnemonic; a folder's name is shown as it is.
    label_->setText(focusControl_ ? QString(text).replace(u'&', QStringLiteral("&&")) : text);
    int width = metrics.horizontalAdvance(text);
    TControl::SetBounds(Left(), Top(), width > 0 ? width : Width(), Height());
}

const vcl::PropertyTable& TLabel::ClassProperties()
{
    // clang-format off
    static const vcl::PropertyTable table = vcl::PropertyTable(&TControl::ClassProperties())
        .String("Caption", &TLabel::SetCaption);
    // clang-format on
    return table;
}
