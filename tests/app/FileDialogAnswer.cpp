#include "FileDialogAnswer.h"

#include <QApplication>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>

FileDialogAnswer::FileDialogAnswer(std::string path, std::chrono::milliseconds limit)
    : path_(std::move(path)), deadline_(std::chrono::steady_clock::now() + limit), timer_(std::make_unique<QTimer>())
{
    // The dialog runs its own modal loop: only a timer gets a word in.
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Tick(); });
    timer_->start(10);
}

FileDialogAnswer::~FileDialogAnswer() = default;

testing::AssertionResult FileDialogAnswer::Result() const
{
    // Called once the dialog's modal loop is over: it closed, answered or given up on.
    if (answered_ && !gaveUp_)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "answering \"" << path_ << "\": " << failure_;
}

void FileDialogAnswer::Tick()
{
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!modal)
        return;
    if (!dialog) {
        if (answered_)
            Dismiss(*modal);
        return;
    }
    if (!gaveUp_ && std::chrono::steady_clock::now() > deadline_) {
        failure_ = "the dialog stayed open; " + Describe(*dialog);
        gaveUp_ = true;
    }
    if (gaveUp_)
        return dialog->reject();
    Answer(*dialog);
}

// A window over the answered dialog is its complaint about the name (a file
// that does not exist, say): kept as the failure, and both are closed.
void FileDialogAnswer::Dismiss(QWidget& complaint)
{
    auto* box = qobject_cast<QMessageBox*>(&complaint);
    failure_ = "the dialog complained: " + (box ? box->text().toStdString() : complaint.windowTitle().toStdString());
    gaveUp_ = true;
    if (auto* window = qobject_cast<QDialog*>(&complaint))
        window->reject();
    else
        complaint.close();
}

// Types the name into the dialog's file-name box and confirms, once the
// dialog has taken the name as its choice; a stale selection in its list
// would otherwise win over what was typed.
void FileDialogAnswer::Answer(QFileDialog& dialog)
{
    answered_ = true;
    if (path_.empty())
        return dialog.reject();
    auto* box = dialog.findChild<QLineEdit*>("fileNameEdit");
    auto* list = dialog.findChild<QListView*>("listView");
    if (!box || !list) {
        failure_ = "the dialog has no file-name box or file list";
        return;
    }
    const QString name = QString::fromStdString(path_);
    if (box->text() != name) {
        list->selectionModel()->clearSelection();
        box->setText(name);
    }
    if (dialog.selectedFiles() != QStringList{name}) {
        failure_ = "the dialog did not take the name; " + Describe(dialog);
        return;
    }
    // Queued, so a complaint the dialog shows runs its own loop outside this timer's slot.
    QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    failure_ = "the dialog did not close on confirming; " + Describe(dialog);
}

std::string FileDialogAnswer::Describe(const QFileDialog& dialog) const
{
    const auto* box = dialog.findChild<QLineEdit*>("fileNameEdit");
    return "its box held \"" + (box ? box->text().toStdString() : std::string("?")) + "\", it chose [" +
           dialog.selectedFiles().join(", ").toStdString() + "] in " + dialog.directory().path().toStdString();
}
