#include "vcl/mplayer/internal/MPButtonBar.h"

#include "vcl/forms/GuardedCalls.h"
#include "vcl/mplayer/internal/MPAccessible.h"
#include "vcl/mplayer/internal/MPGlyphs.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

#include <utility>

namespace vcl {

MPButtonBar::MPButtonBar(PressHandler onPress, PaintedHandler onFirstPaint)
    : onPress_(std::move(onPress)), onFirstPaint_(std::move(onFirstPaint))
{
    shown_.reserve(kMPButtonCount); // so that SetButtons never allocates
    // Installed before anything asks Qt about this widget, which would fix its accessible kind.
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(&MPAccessibleFactory), true);
    setAccessibleName("Media player");
}

void MPButtonBar::SetButtons(TButtonSet visible, TButtonSet enabled, TButtonSet colored)
{
    // Taken before enabled_ is overwritten. Bits that differ are kept only for shown buttons:
    // going from 0011 to 0110 with 0100 visible gives 0100.
    const TButtonSet toggled = (enabled_ ^ enabled) & visible;
    shown_.clear();
    for (int i = 0; i < kMPButtonCount; ++i)
        if (Contains(visible, static_cast<TMPBtnType>(i)))
            shown_.push_back(static_cast<TMPBtnType>(i));
    enabled_ = enabled;
    colored_ = colored;
    // The focus stays put while its button is shown, even if disabled, and otherwise goes to the
    // first one.
    if (!focused_ || IndexOf(*focused_) < 0)
        focused_ = shown_.empty() ? std::nullopt : std::optional(shown_.front());
    // A button hidden or disabled while held down is let go, so releasing the mouse then does
    // nothing.
    if (pressed_ && (IndexOf(*pressed_) < 0 || !IsEnabled(*pressed_)))
        pressed_.reset();
    update();
    NotifyMPEnabled(*this, toggled);
}

int MPButtonBar::IndexOf(TMPBtnType button) const
{
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (shown_[i] == button)
            return static_cast<int>(i);
    return -1;
}

// Button i of n spans [i*w/n, (i+1)*w/n): the buttons share the width to the pixel.
QRect MPButtonBar::ButtonRect(TMPBtnType button) const
{
    int index = IndexOf(button);
    if (index < 0)
        return {};
    int count = static_cast<int>(shown_.size());
    // Multiplying before dividing spreads the remainder: 3 buttons in 100 pixels get 0-33, 33-66
    // and 66-100, with no gap or overlap.
    int left = index * width() / count;
    int right = (index + 1) * width() / count;
    return QRect(left, 0, right - left, height());
}

std::optional<TMPBtnType> MPButtonBar::ButtonAt(const QPoint& point) const
{
    for (TMPBtnType button : shown_)
        if (ButtonRect(button).contains(point))
            return button;
    return std::nullopt;
}

void MPButtonBar::paintEvent(QPaintEvent*)
{
    {
        QPainter painter(this);
        for (TMPBtnType button : shown_)
            PaintButton(painter, button);
    }
    if (onFirstPaint_)
        std::exchange(onFirstPaint_, nullptr)();
}

void MPButtonBar::PaintButton(QPainter& painter, TMPBtnType button)
{
    QStyleOptionButton bevel;
    bevel.initFrom(this);
    bevel.rect = ButtonRect(button);
    bevel.state &= ~(QStyle::State_HasFocus | QStyle::State_Enabled | QStyle::State_MouseOver);
    bool enabled = IsEnabled(button) && isEnabled();
    if (enabled)
        bevel.state |= QStyle::State_Enabled;
    bevel.state |= pressed_ == button ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &bevel, &painter, this);

    QRectF face = bevel.rect;
    if (pressed_ == button)
        face.translate(1, 1);
    DrawGlyph(painter, button, face,
              GlyphColor(button, Contains(colored_, button), enabled, palette().color(QPalette::Button)));

    // Drawn by us rather than the style, which may hide it until the keyboard is used.
    if (hasFocus() && focused_ == button) {
        painter.save();
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bevel.rect.adjusted(3, 3, -4, -4));
        painter.restore();
    }
}

void MPButtonBar::MoveFocus(int step)
{
    if (!focused_)
        return;
    // The focus stops at both ends instead of wrapping, and can rest on a disabled button; Press
    // then refuses it.
    int index = IndexOf(*focused_) + step;
    if (index < 0 || index >= static_cast<int>(shown_.size()))
        return;
    focused_ = shown_[static_cast<std::size_t>(index)];
    update();
    NotifyMPFocus(*this);
}

void MPButtonBar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: return MoveFocus(-1);
    case Qt::Key_Right:
    case Qt::Key_Down: return MoveFocus(+1);
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Holding the key down presses once, not at the key repeat rate.
        if (focused_ && !event->isAutoRepeat())
            Press(*focused_);
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void MPButtonBar::mousePressEvent(QMouseEvent* event)
{
    auto button = event->button() == Qt::LeftButton ? ButtonAt(event->position().toPoint()) : std::nullopt;
    // A press on a disabled button, or with another mouse button, leaves the focus where it was.
    if (!button || !IsEnabled(*button))
        return QWidget::mousePressEvent(event);
    pressed_ = button;
    focused_ = button;
    update();
}

// A click counts only when the mouse is let go over the button it went down on.
void MPButtonBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    // Copied and cleared before Press, so the button is no longer held when the handler runs and
    // may change the bar.
    TMPBtnType button = *pressed_;
    pressed_.reset();
    update();
    if (ButtonAt(event->position().toPoint()) == button)
        Press(button);
}

// The focus comes to a button that can be pressed, where there is one.
void MPButtonBar::focusInEvent(QFocusEvent* event)
{
    if (focused_ && !IsEnabled(*focused_))
        for (TMPBtnType button : shown_)
            if (IsEnabled(button)) {
                focused_ = button;
                break;
            }
    update();
    QWidget::focusInEvent(event);
    // Qt tells accessibility tools of the bar's focus after this returns; the
    // button's focus is told after that, so a reader ends on the button.
    QMetaObject::invokeMethod(
        this, [this] { NotifyMPFocus(*this); }, Qt::QueuedConnection);
}

bool MPButtonBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    auto button = ButtonAt(help->pos());
    if (button)
        QToolTip::showText(help->globalPos(), QString::fromLatin1(MPButtonCaption(*button)), this, ButtonRect(*button));
    else
        QToolTip::hideText();
    return true;
}

void MPButtonBar::focusOutEvent(QFocusEvent* event)
{
    // Losing the focus in mid-click cancels the click.
    pressed_.reset();
    update();
    QWidget::focusOutEvent(event);
}

void MPButtonBar::Press(TMPBtnType button)
{
    // Both the button's own flag and the whole widget must be enabled. The key path relies on this
    // check, having none of its own.
    if (!IsEnabled(button) || !isEnabled())
        return;
    Guarded([&] { onPress_(button); });
}

} // namespace vcl
