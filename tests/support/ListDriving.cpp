/*
 * Turns a row number into mouse events on the list view behind a control, and waits for background
 * listing to end. Both click functions find the view, scroll the row into sight and aim at its
 * centre; callers should wait for the lists first, as rows may still change until then.
 */
#include "tests/support/ListDriving.h"

#include "tests/support/EventLoopWait.h"
#include "vcl/filectrl/TDirectoryListBox.h"
#include "vcl/filectrl/TFileListBox.h"

#include <QListView>
#include <QTest>

#include <stdexcept>

namespace test_support {
namespace {

QListView& ViewOf(const TControl& list)
{
    auto* view = qobject_cast<QListView*>(list.Widget());
    if (!view)
        throw std::logic_error("the control is not shown by a list view");
    return *view;
}

// Scrolling has to come first: visualRect gives viewport coordinates, which shift when the view
// scrolls.
QPoint RowCentre(QListView& view, int row)
{
    QModelIndex index = view.model()->index(row, 0);
    view.scrollTo(index);
    return view.visualRect(index).center();
}

} // namespace

testing::AssertionResult WaitForLists(const TDirectoryListBox& directories, const TFileListBox& files)
{
    const auto listing = [&] {
        return std::string(directories.Listing() ? "the directory list " : "") +
               (files.Listing() ? "the file list " : "") + "still listing";
    };
    return SpinUntil({.done = [&] { return !directories.Listing() && !files.Listing(); }, .seen = listing});
}

void ClickRow(const TControl& list, int row, Qt::KeyboardModifiers modifiers)
{
    QListView& view = ViewOf(list);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, RowCentre(view, row));
}

void DoubleClickRow(const TControl& list, int row)
{
    QListView& view = ViewOf(list);
    // Taken once, so that both presses land on the same point.
    const QPoint at = RowCentre(view, row);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

} // namespace test_support
