#pragma once
// Answers the next file dialog as a person would, from the event loop the
// dialog runs: types a name into the dialog's file-name box and presses
// Enter, or presses Escape. Every step has a deadline: a dialog still open
// after it, or a message box it raised, is closed and said in Problem().

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <optional>
#include <string>

namespace dialog_tests {

class DialogAnswer {
public:
    // Types `name` and presses Enter; with no name, presses Escape.
    explicit DialogAnswer(std::optional<QString> name);

    // Empty when the dialog was answered and closed in time.
    const std::string& Problem() const { return problem_; }

private:
    void Step();
    void GiveUp(const std::string& why);

    std::optional<QString> name_;
    bool answered_ = false;
    std::string problem_;
    QElapsedTimer clock_;
    QTimer timer_;
};

} // namespace dialog_tests
