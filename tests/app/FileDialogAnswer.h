#pragma once
// Answers the next modal file dialog as a person would: the name typed into
// its own file-name box, then confirmed (or the dialog cancelled, for an
// empty name). It tries again while the dialog stays open, and at the
// deadline cancels it, so the modal loop always returns; Result() then says
// what the dialog last showed.

#include "tests/support/Wait.h"

#include <QTimer>

#include <chrono>
#include <memory>
#include <string>

class QFileDialog;
class QWidget;

class FileDialogAnswer {
public:
    explicit FileDialogAnswer(std::string path, std::chrono::milliseconds limit = test_support::kPatience);
    ~FileDialogAnswer();
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

    // Once the modal loop is over: success when a dialog was answered and
    // closed on that answer, else what went wrong and what the dialog showed.
    testing::AssertionResult Result() const;

private:
    void Tick();
    void Answer(QFileDialog& dialog);
    void Dismiss(QWidget& complaint);
    std::string Describe(const QFileDialog& dialog) const;

    std::string path_;
    std::chrono::steady_clock::time_point deadline_;
    std::unique_ptr<QTimer> timer_;
    bool answered_ = false;
    bool gaveUp_ = false;
    std::string failure_ = "no file dialog opened";
};
