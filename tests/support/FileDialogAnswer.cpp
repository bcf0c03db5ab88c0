/*
 * Answers a modal file dialog from a repeating timer, which goes on firing inside the dialog's own
 * event loop while the code that opened it is blocked. The object must therefore exist before the
 * dialog opens. Each tick looks at the active modal widget and either answers it, waits, or gives
 * up with a reason that Result reports. Choosing an entry takes two stages: the folder is typed
 * first, and later ticks look for the entry until the list shows it.
 */
#include "tests/support/FileDialogAnswer.h"

#include "tests/support/Wait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

namespace test_support {
namespace {

// The input goes in from the event loop, not from this timer's own call: what
// it opens (a message box) runs a loop of its own, in which the timer must go on.
void Post(QWidget* widget, Qt::Key key)
{
    QTimer::singleShot(0, widget, [widget, key] { QTest::keyClick(widget, key); });
}

QAbstractItemView* VisibleList(QFileDialog& dialog)
{
    // The name test admits Qt's listView and treeView; which of them is visible depends on the
    // dialog's view mode.
    for (auto* view : dialog.findChildren<QAbstractItemView*>())
        if (view->isVisible() && view->model() && view->objectName().contains("View"))
            return view;
    return nullptr;
}

} // namespace

FileDialogAnswer::FileDialogAnswer() { Start(); }

FileDialogAnswer::FileDialogAnswer(QString name) : name_(std::move(name)) { Start(); }

FileDialogAnswer::FileDialogAnswer(QString folder, QString entry) : name_(std::move(folder)), entry_(std::move(entry))
{
    Start();
}

void FileDialogAnswer::Start()
{
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
    timer_.start(20);
}

void FileDialogAnswer::Step()
{
    QWidget* modal = QApplication::activeModalWidget();
    // Checked first, because a warning raised by the file dialog becomes the active modal widget
    // in its place.
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        return GiveUp("the dialog said: " + box->text().toStdString());
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    // Finished only once the answer is given and the dialog has gone.
    if (answered_ && !dialog)
        return timer_.stop();
    if (clock_.elapsed() > kPatience.count()) {
        return GiveUp(answered_ ? "the dialog stayed open after the answer"
                      : typed_  ? "the dialog's list never showed " + entry_->toStdString()
                                : "no file dialog came up");
    }
    if (dialog && !answered_)
        Answer(*dialog);
}

testing::AssertionResult FileDialogAnswer::Result() const
{
    // Both are needed, as a problem can still arise after the answer, such as a dialog that stays
    // open.
    if (answered_ && problem_.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "answering the file dialog with \"" << name_.value_or("Escape").toStdString()
                                       << "\": " << (problem_.empty() ? "no file dialog came up" : problem_);
}

void FileDialogAnswer::Answer(QFileDialog& dialog)
{
    if (typed_) {
        answered_ = DoubleClickEntry(dialog);
        return;
    }
    typed_ = true;
    // With an entry to pick, this stays false, so the next tick goes on to the double click.
    answered_ = !entry_;
    if (!name_)
        return Post(&dialog, Qt::Key_Escape);
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (!edit)
        return GiveUp("the dialog has no file-name box");
    // A selection left in its list from before would win over what is typed.
    if (auto* list = VisibleList(dialog))
        list->selectionModel()->clearSelection();
    edit->setFocus();
    edit->setText(*name_);
    Post(edit, Qt::Key_Return);
}

// False while the list is still being filled in from the folder.
bool FileDialogAnswer::DoubleClickEntry(QFileDialog& dialog)
{
    QAbstractItemView* view = VisibleList(dialog);
    if (!view)
        return false;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        if (index.data().toString() != *entry_)
            continue;
        view->scrollTo(index);
        // The rectangle is in viewport coordinates and moves with scrolling, so it is taken after
        // scrollTo, and the clicks go to the viewport.
        const QPoint centre = view->visualRect(index).center();
        QWidget* viewport = view->viewport();
        QTimer::singleShot(0, viewport, [viewport, centre] {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, centre);
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, centre);
        });
        return true;
    }
    return false;
}

void FileDialogAnswer::GiveUp(const std::string& why)
{
    problem_ = why;
    timer_.stop();
    // Rejecting the open dialogs ends their nested event loops, so the test gets control back and
    // can fail instead of hanging.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
}

} // namespace test_support
