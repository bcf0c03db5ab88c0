#pragma once
// Working the program's lists as a person does, with the mouse, and waiting
// for what they list in the background; every wait is bounded.

#include <gtest/gtest.h>

#include <Qt>

#include <algorithm>
#include <string>
#include <vector>

class TControl;
class TDirectoryListBox;
class TFileListBox;

namespace test_support {

// Waits until neither list is still listing; fails saying which still is.
testing::AssertionResult WaitForLists(const TDirectoryListBox& directories, const TFileListBox& files);

// What each row of a list (the file list or the directory list) shows, top down.
template <class List>
std::vector<std::string> Rows(const List& list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list.Count(); ++i)
        rows.push_back(list.Items(i).str());
    return rows;
}

// The row of a list showing `entry`; -1 when it shows none.
template <class List>
int RowOf(const List& list, const std::string& entry)
{
    const std::vector<std::string> rows = Rows(list);
    const auto found = std::find(rows.begin(), rows.end(), entry);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

// A click, or a double-click, on row `row` of a list (the file list or the
// directory list), brought into view first. A double-click is what the
// mouse sends: press and release, then the second press as a double-click.
void ClickRow(const TControl& list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void DoubleClickRow(const TControl& list, int row);

} // namespace test_support
