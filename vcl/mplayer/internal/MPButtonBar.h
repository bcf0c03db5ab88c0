#pragma once
// The media player's face: one focusable widget that paints a row of push
// buttons sharing its width. Arrow keys move the focus between the shown
// buttons, Space or Enter presses the focused one, and a mouse click (press
// and release on the same button) presses the clicked one. Disabled buttons
// are drawn dimmed and cannot be pressed. Each button's tooltip is its name.

#include "vcl/mplayer/MPTypes.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vcl {

class MPButtonBar final : public QWidget {
public:
    using PressHandler = std::function<void(TMPBtnType)>;
    using PaintedHandler = std::function<void()>;

    // onFirstPaint is called once, when the bar has first been painted: the
    // window it sits in is on the screen by then.
    MPButtonBar(PressHandler onPress, PaintedHandler onFirstPaint);

    void SetButtons(TButtonSet visible, TButtonSet enabled, TButtonSet colored);
    TButtonSet Enabled() const noexcept { return enabled_; }

    // The shown buttons, left to right.
    const std::vector<TMPBtnType>& Shown() const noexcept { return shown_; }
    QRect ButtonRect(TMPBtnType button) const;
    std::optional<TMPBtnType> ButtonAt(const QPoint& point) const;
    // The button Space or Enter would press; none when no button is shown.
    std::optional<TMPBtnType> Focused() const noexcept { return focused_; }
    bool IsEnabled(TMPBtnType button) const noexcept { return Contains(enabled_, button); }
    // What a click or a key does to `button`; nothing when it is disabled.
    void Press(TMPBtnType button);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int IndexOf(TMPBtnType button) const;
    void MoveFocus(int step);
    void PaintButton(QPainter& painter, TMPBtnType button);

    PressHandler onPress_;
    PaintedHandler onFirstPaint_; // empty once called
    std::vector<TMPBtnType> shown_;
    TButtonSet enabled_ = 0;
    TButtonSet colored_ = 0;
    std::optional<TMPBtnType> focused_;
    std::optional<TMPBtnType> pressed_; // held down by the mouse
};

} // namespace vcl
