// The directory list on real directories: its rows, opening a row by mouse
// or keyboard and what that tells the label and the file list, and how it
// reports a directory it cannot open and goes on.

#include "tests/filectrl/Browser.h"

#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace filectrl_tests {
namespace {

class DirectoryListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reports().clear();
        form = LoadBrowser();
        form->Show();
        root = tree.path().string();
    }

    // ASSERT_TRUE leaves only this helper when it fails; the calling test carries on, with the
    // failure recorded.
    void Browse(const std::string& directory)
    {
        form->DirectoryListBox1->SetDirectory(directory);
        ASSERT_TRUE(WaitListed(*form));
    }

    std::vector<std::string> Rows() const { return test_support::Rows(*form->DirectoryListBox1); }

    // A missing row fails the test here, with its name, but -1 is still returned to the caller.
    int RowOf(const std::string& item) const
    {
        const int row = test_support::RowOf(*form->DirectoryListBox1, item);
        if (row < 0)
            ADD_FAILURE() << item << " is not listed";
        return row;
    }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        for (int i = 0; i < form->FileListBox1->Count(); ++i)
            files.push_back(form->FileListBox1->Items(i).str());
        return files;
    }

    // Declared before the form, so it is destroyed after it and the directories outlast the
    // controls that show them.
    TempDir tree;
    std::string root;
    std::unique_ptr<Tbrowseform> form;
};

TEST_F(DirectoryListBoxTest, ShowsThePathFromTheRootThenTheSubdirectoriesSorted)
{
    // Made out of order on purpose. The name starting with a dot is missing from the expected
    // rows, and the last one is not valid UTF-8, so its bytes must come through unchanged.
    for (const char* dir : {"beta", "Alpha", "gamma", ".cache", "\xe9t\xe9"})
        MakeDir(root + "/" + dir);
    MakeFile(root + "/file.mp3");
    Browse(root);

    std::vector<std::string> expected;
    // Iterating an absolute path gives the root and then each name: "/tmp/x" gives "/", "tmp" and
    // "x", one row for each.
    for (const auto& level : std::filesystem::path(root))
        expected.push_back(level.string());
    // Counted before the subdirectories are added, so levels - 1 is the row of the open directory:
    // row 2 for a path of three levels.
    int levels = static_cast<int>(expected.size());
    // Letter case does not count in the order, so "Alpha" comes before "beta"; the byte 0xE9 is
    // above the ASCII letters, so that name comes last.
    for (const char* dir : {"Alpha", "beta", "gamma", "\xe9t\xe9"})
        expected.push_back(dir);
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(form->DirectoryListBox1->DirectoryRow(), levels - 1);
    EXPECT_EQ(ViewOf(form->DirectoryListBox1)->currentIndex().row(), levels - 1);
    EXPECT_EQ(form->DirectoryListBox1->PathOf(0).str(), "/");
    // A row of the path and a subdirectory row both lead to a full path, though the row itself
    // holds only one name.
    EXPECT_EQ(form->DirectoryListBox1->PathOf(RowOf("\xe9t\xe9")).str(), root + "/\xe9t\xe9");
}

TEST_F(DirectoryListBoxTest, OpeningARowMovesTheLabelAndTheFileList)
{
    MakeDir(root + "/music");
    MakeDir(root + "/music/live");
    MakeFile(root + "/music/one.mp3");
    MakeFile(root + "/top.mp3");
    Browse(root);
    EXPECT_EQ(form->Label1->GetText().str(), root);
    EXPECT_EQ(Files(), (std::vector<std::string>{"top.mp3"}));

    // One double-click has to move three things: the directory list, the label and the file list.
    // The wait covers both lists, so the rows compared below are those of the new directory.
    DoubleClickRow(*form->DirectoryListBox1, RowOf("music"));
    ASSERT_TRUE(WaitListed(*form));
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), root + "/music");
    EXPECT_EQ(form->Label1->GetText().str(), root + "/music");
    EXPECT_EQ(form->FileListBox1->Directory().str(), root + "/music");
    EXPECT_EQ(Files(), (std::vector<std::string>{"one.mp3"}));
    // Subdirectories follow the path rows, so the only one is last; the file beside it is not
    // listed here.
    EXPECT_EQ(Rows().back(), "live");

    // Enter on a level of the path goes back up to it.
    QListView* view = ViewOf(form->DirectoryListBox1);
    // The row above the open directory is its parent. It is made current first because the key
    // acts on the current row.
    view->setCurrentIndex(view->model()->index(form->DirectoryListBox1->DirectoryRow() - 1, 0));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(WaitListed(*form));
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), root);
    EXPECT_EQ(form->Label1->GetText().str(), root);
    EXPECT_EQ(Files(), (std::vector<std::string>{"top.mp3"}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DirectoryListBoxTest, ALongPathIsShortenedInTheLabelButKeptWhole)
{
    // Three long names are nested below the root, to give a path too long for the space left of
    // the file list.
    std::string deep = root;
    for (const char* dir : {"a rather long directory name", "and another long one", "and a third"}) {
        deep += "/";
        deep += dir;
        MakeDir(deep);
    }
    Browse(deep);
    EXPECT_EQ(form->Label1->GetText().str(), deep);
    // The label ends short of the file list beside it.
    EXPECT_LE(form->Label1->Left() + form->Label1->Width(), form->FileListBox1->Left());
    // Without this, a label shrunk to nothing would pass the check above.
    EXPECT_GT(form->Label1->Width(), 0);
}

TEST_F(DirectoryListBoxTest, AnUnreadableDirectoryIsReportedOnceAndBrowsingGoesOn)
{
    MakeDir(root + "/locked");
    MakeDir(root + "/open");
    MakeFile(root + "/here.mp3");
    // Taking away the permissions does not hide the directory: its name is read from the parent,
    // so the row is there to be double-clicked.
    chmod((root + "/locked").c_str(), 0);
    Browse(root);
    // Root may open a directory whatever its mode, and the test would then see no error. The right
    // comes back when this object goes at the end of the test.
    ScopedPermissionChecks checks;
    if (checks.Unsupported())
        GTEST_SKIP() << "this process cannot give up its right to pass over permissions";

    DoubleClickRow(*form->DirectoryListBox1, RowOf("locked"));
    // Leaves time for a second report to arrive, so that the exact comparison below would catch
    // one.
    Settle();
    EXPECT_EQ(Reports(), std::vector<std::string>{"Cannot open directory \"" + root + "/locked\": permission denied"});
    // After the refusal the list, the label and the files must all still belong to the old
    // directory; a half-made move would show in one of them.
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), root);
    EXPECT_EQ(form->Label1->GetText().str(), root);
    EXPECT_EQ(Files(), (std::vector<std::string>{"here.mp3"}));

    DoubleClickRow(*form->DirectoryListBox1, RowOf("open"));
    ASSERT_TRUE(WaitListed(*form));
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), root + "/open");
    // Still the one report from before: opening a readable directory adds none.
    EXPECT_EQ(Reports().size(), 1u);
    chmod((root + "/locked").c_str(), 0755);
}

TEST_F(DirectoryListBoxTest, ADirectoryRemovedWhileShownIsReportedAndTheWayBackStillWorks)
{
    MakeDir(root + "/gone");
    MakeDir(root + "/gone/inner");
    Browse(root + "/gone");
    // The rows come from the listing made before this, so "inner" can still be double-clicked
    // although it no longer exists.
    std::filesystem::remove_all(root + "/gone");

    DoubleClickRow(*form->DirectoryListBox1, RowOf("inner"));
    Settle();
    EXPECT_EQ(Reports(),
              std::vector<std::string>{"Cannot open directory \"" + root + "/gone/inner\": no such file or directory"});
    // The list stays on the directory it showed, even though that is gone from the disk as well.
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), root + "/gone");

    // The parent row leads to the root, which still exists, so the user is not stuck in the
    // missing directory.
    DoubleClickRow(*form->DirectoryListBox1, form->DirectoryListBox1->DirectoryRow() - 1);
    ASSERT_TRUE(WaitListed(*form));
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), root);
    EXPECT_EQ(form->Label1->GetText().str(), root);
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(DirectoryListBoxTest, SettingADirectoryThatIsNoneThrowsAndChangesNothing)
{
    MakeFile(root + "/plain.mp3");
    Browse(root);
    // A call from code gets an exception, where a double-click gets a report. The two calls cover
    // both controls and two reasons: a path that is a file, and a path that does not exist.
    EXPECT_THROW(form->DirectoryListBox1->SetDirectory(root + "/plain.mp3"), EInOutError);
    EXPECT_THROW(form->FileListBox1->SetDirectory(root + "/missing"), EInOutError);
    // No listing should have started, so there is nothing to wait for: directories and rows must
    // be as they were.
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), root);
    EXPECT_EQ(form->FileListBox1->Directory().str(), root);
    EXPECT_EQ(Files(), (std::vector<std::string>{"plain.mp3"}));
}

} // namespace
} // namespace filectrl_tests
