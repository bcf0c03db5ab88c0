#include "vcl/forms/internal/FocusReturn.h"

#include "vcl/forms/TCustomForm.h"

#include <QApplication>

namespace vcl {

FocusReturn::FocusReturn(TCustomForm* form)
    : window_(form ? form->Widget() : nullptr),
      focus_(form && form->FocusedControl() ? form->FocusedControl()->Widget() : nullptr)
{
}

FocusReturn::~FocusReturn()
{
    if (!window_ || !window_->isVisible())
        return;
    if (!window_->isActiveWindow()) {
        window_->activateWindow();
        QApplication::setActiveWindow(window_);
    }
    if (focus_)
        focus_->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace vcl
