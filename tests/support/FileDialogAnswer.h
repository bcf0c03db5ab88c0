#pragma once
// Answers the next file dialog as a person would, from the event loop the
// dialog runs: types a name into its file-name box and presses Enter, or goes
// to a folder that way and double-clicks an entry of its list, or presses
// Escape. Every step has a deadline (kPatience): a dialog still open after
// it, or a message box it raised, is closed and said in Result().

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>

class QFileDialog;

namespace test_support {

class FileDialogAnswer {
public:
    // Presses Escape.
    FileDialogAnswer();
    // Types `name` and presses Enter.
    explicit FileDialogAnswer(QString name);
    // Types `folder` and presses Enter, then double-clicks the entry the list shows as `entry`.
    FileDialogAnswer(QString folder, QString entry);
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

    // Once the dialog's modal loop is over: success when a dialog came up and
    // was answered in time, else what went wrong.
    testing::AssertionResult Result() const;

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

} // namespace test_support
