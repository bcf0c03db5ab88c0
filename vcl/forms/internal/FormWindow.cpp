#include "vcl/forms/internal/FormWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QVBoxLayout>

namespace vcl {

FormWindow::FormWindow() : layout_(new QVBoxLayout(this)), client_(new QWidget(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(client_);
    setAutoFillBackground(true);
}

void FormWindow::SetMenuBar(QMenuBar* bar) { layout_->setMenuBar(bar); }

void FormWindow::SetOuterGeometry(const QRect& outer)
{
    outer_ = outer;
    Fit();
}

QMargins FormWindow::FrameMargins() const
{
    QRect frame = frameGeometry(), inner = geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void FormWindow::Fit()
{
    // Recorded before move and resize, as both can send events that come back through event();
    // with fittedTo_ current, the comparison there does not start another fit.
    fittedTo_ = FrameMargins();
    move(outer_.topLeft());
    // An outer width of 300 with sides of 4 gives 292.
    resize(std::max(1, outer_.width() - fittedTo_.left() - fittedTo_.right()),
           std::max(1, outer_.height() - fittedTo_.top() - fittedTo_.bottom()));
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (onClose)
        onClose();
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier && layout_->menuBar())
        return OpenMenuBar();
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && onEscape)
        return onEscape();
    QWidget::keyPressEvent(event);
}

// F10 does what a lone Alt does: the menu bar's keyboard mode, which gives
// the focus back where it was when the menu is left. Qt's menu bar enters
// that mode only on a lone Alt, so that is what it is shown, as the window
// system would deliver it to the focused widget.
void FormWindow::OpenMenuBar()
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    override.ignore(); // as Qt sends it: no widget has taken it yet
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    for (QKeyEvent* step : {&override, &press, &release})
        QApplication::sendEvent(target, step);
}

bool FormWindow::event(QEvent* event)
{
    bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
        if (!shown_ && onFirstShow) {
            // Set before the call, so a show event raised inside onFirstShow does not run it
            // again.
            shown_ = true;
            onFirstShow();
        }
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
        if (isVisible() && FrameMargins() != fittedTo_)
            Fit();
        break;
    default: break;
    }
    return handled;
}

} // namespace vcl
