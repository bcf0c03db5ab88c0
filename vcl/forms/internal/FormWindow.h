#pragma once
// The Qt window behind a form. Forms store their outer size (frame included)
// while Qt sizes the client, so the window refits itself once the window
// manager tells it how thick the frame is.

#include <QMargins>
#include <QRect>
#include <QWidget>

#include <functional>

class QMenuBar;
class QVBoxLayout;

namespace vcl {

class FormWindow : public QWidget {
public:
    FormWindow();

    QWidget* Client() const noexcept { return client_; }
    void SetMenuBar(QMenuBar* bar);
    void SetOuterGeometry(const QRect& outer);

    std::function<void()> onClose;
    std::function<void()> onFirstShow;
    // Escape that no control took. F10 opens the menu bar, as Alt does.
    std::function<void()> onEscape;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QMargins FrameMargins() const;
    void OpenMenuBar();
    void Fit();

    QVBoxLayout* layout_;
    QWidget* client_;
    QRect outer_;
    QMargins fittedTo_;
    bool shown_ = false;
};

} // namespace vcl
