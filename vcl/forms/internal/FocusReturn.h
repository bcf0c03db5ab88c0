#pragma once
// Held while a modal dialog or message box runs over a form: when it ends,
// the form's window is active again, with the focus on the control that had it.
//
// Qt 6.4 with its AT-SPI bridge active (X11) can leave that window inactive
// once the dialog closes: hiding the dialog clears Qt's active window, the
// window system has handed the focus back already and tells Qt nothing more,
// so no widget has the focus and keys go nowhere until the window is
// activated some other way. With the bridge off Qt recovers by itself.

#include <QPointer>
#include <QWidget>

class TCustomForm;

namespace vcl {

class FocusReturn {
public:
    explicit FocusReturn(TCustomForm* form);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

} // namespace vcl
