#include "tests/dialogs/DialogAnswer.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

namespace dialog_tests {
namespace {

constexpr int kDeadlineMs = 5000;

// The key goes in from the event loop, not from this timer's own call: what it
// opens (a message box) runs a loop of its own, in which the timer must go on.
void Post(QWidget* widget, Qt::Key key)
{
    QTimer::singleShot(0, widget, [widget, key] { QTest::keyClick(widget, key); });
}

} // namespace

DialogAnswer::DialogAnswer(std::optional<QString> name) : name_(std::move(name))
{
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
    timer_.start(20);
}

void DialogAnswer::Step()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        return GiveUp("the dialog said: " + box->text().toStdString());
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (answered_ && !dialog)
        return timer_.stop();
    if (clock_.elapsed() > kDeadlineMs)
        return GiveUp(answered_ ? "the dialog stayed open after the answer" : "no file dialog came up");
    if (!dialog || answered_)
        return;
    answered_ = true;
    if (!name_)
        return Post(dialog, Qt::Key_Escape);
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!edit)
        return GiveUp("the dialog has no file-name box");
    edit->setFocus();
    edit->setText(*name_);
    Post(edit, Qt::Key_Return);
}

void DialogAnswer::GiveUp(const std::string& why)
{
    problem_ = why;
    timer_.stop();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
}

} // namespace dialog_tests
