#include "vcl/forms/TControl.h"

#include "vcl/classes/PropertyTable.h"
#include "vcl/forms/TCustomForm.h"

#include <QWidget>

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl()
{
    // Owned components may hold widgets inside ours: they go first.
    DestroyComponents();
    widget_.reset();
}

AnsiString TControl::GetText() const { return {}; }
void TControl::SetText(const AnsiString&) {}

bool TControl::AcceptsFocus() const { return CanFocus() && widget_ && widget_->isEnabled() && !widget_->isHidden(); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (widget_)
        widget_->setGeometry(left, top, width, height);
}

void TControl::SetParentComponent(TComponent* parent)
{
    auto* form = dynamic_cast<TCustomForm*>(parent);
    if (!form || !widget_)
        return TComponent::SetParentComponent(parent);
    parentForm_ = form;
    // Giving a widget a new parent hides it and resets its position, so the geometry and show()
    // have to follow.
    widget_->setParent(form->ClientArea());
    widget_->setGeometry(left_, top_, width_, height_);
    widget_->show();
}

void TControl::AdoptWidget(std::unique_ptr<QWidget> widget)
{
    widget_ = std::move(widget);
    // MakeWidget runs in a constructor, where this virtual call reaches CanFocus of the class
    // under construction, not an override in a class derived from it.
    widget_->setFocusPolicy(CanFocus() ? Qt::StrongFocus : Qt::NoFocus);
}

const vcl::PropertyTable& TControl::ClassProperties()
{
    // clang-format off
    static const vcl::PropertyTable table = vcl::PropertyTable(&TComponent::ClassProperties())
        .Integer("Left", &TControl::SetLeft)
        .Integer("Top", &TControl::SetTop)
        .Integer("Width", &TControl::SetWidth)
        .Integer("Height", &TControl::SetHeight)
        .Integer("TabOrder", &TControl::SetTabOrder);
    // clang-format on
    return table;
}
