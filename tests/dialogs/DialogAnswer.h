#pragma once
// Answers the next file dialog as a person would, from the event loop the
// dialog runs: types a name into the dialog's file-name box and presses
// Enter, or goes to a folder that way and double-clicks an entry of its list,
// or presses Escape. Every step has a deadline: a dialog still open after it,
// or a message box it raised, is closed and said in Problem().

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <optional>
#include <string>

class QFileDialog;

namespace dialog_tests {

class DialogAnswer {
public:
    // Types `name` and presses Enter; with no name, presses Escape.
    explicit DialogAnswer(std::optional<QString> name);
    // Types `folder` and presses Enter, then double-clicks the entry the list shows as `entry`.
    DialogAnswer(QString folder, QString entry);

    // Empty when the dialog was answered and closed in time.
    const std::string& Problem() const { return problem_; }

private:
    void Start();
    void Step();
    void Answer(QFileDialog& dialog);
    bool DoubleClickEntry(QFileDialog& dialog);
    void GiveUp(const std::string& why);

    std::optional<QString> name_;
    std::optional<QString> entry_;
    bool typed_ = false;
    bool answered_ = false;
    std::string problem_;
    QElapsedTimer clock_;
    QTimer timer_;
};

} // namespace dialog_tests
