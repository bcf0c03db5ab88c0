// The file list on real directories: which entries a mask and a FileType set
// take, names that are not plain text, the edit box link, selection and the
// double-click event.

#include "tests/filectrl/Browser.h"

#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace filectrl_tests {
namespace {

class FileListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reports().clear();
        form = LoadBrowser();
        form->Show();
    }

    std::string Path(const std::string& name) const { return JoinPath(tree.path().string(), name); }
    // Joins by hand, with no path class in between, so that odd bytes in a name stay exactly as
    // given.
    static std::string JoinPath(const std::string& directory, const std::string& name)
    {
        return directory + "/" + name;
    }

    // Opens `directory` in the directory list and waits for both lists.
    void Browse(const std::string& directory)
    {
        // Goes through the directory list, so the file list is moved by the link between them and
        // not directly.
        form->DirectoryListBox1->SetDirectory(directory);
        ASSERT_TRUE(WaitListed(*form));
    }

    std::vector<std::string> Rows() const { return test_support::Rows(*form->FileListBox1); }

    int RowOf(const std::string& item) const
    {
        const int row = test_support::RowOf(*form->FileListBox1, item);
        if (row < 0)
            ADD_FAILURE() << item << " is not listed";
        return row;
    }

    TempDir tree;
    std::unique_ptr<Tbrowseform> form;
};

TEST_F(FileListBoxTest, MaskAndFileTypeChooseTheEntries)
{
    for (const char* file : {"song.mp3", "LOUD.MP3", "Mixed.Mp3", "notes.txt", "README", ".hidden.mp3", "ro.mp3"})
        MakeFile(Path(file));
    // Without any write permission this becomes the one entry that the ftReadOnly case finds.
    chmod(Path("ro.mp3").c_str(), 0444);
    for (const char* dir : {"sub", "album.mp3", ".git"})
        MakeDir(Path(dir));
    // The pipe and the link to nothing are the two entries taken as system files. The other two
    // links count as what they point to: "link.mp3" is listed as a file and "linked" in brackets
    // as a directory.
    ASSERT_EQ(mkfifo(Path("pipe.mp3").c_str(), 0644), 0);
    ASSERT_EQ(symlink("song.mp3", Path("link.mp3").c_str()), 0);
    ASSERT_EQ(symlink("missing", Path("dead.mp3").c_str()), 0);
    ASSERT_EQ(symlink("sub", Path("linked").c_str()), 0);
    Browse(tree.path().string());

    struct Case {
        const char* mask;
        TFileType kinds;
        std::vector<std::string> rows;
    };
    // The mask applies to directories too: "*.MP3" takes "[album.mp3]" but neither "[sub]" nor
    // "[..]". "*.*" also takes names without a dot, "*." takes only those, and a semicolon
    // separates two masks. ftHidden adds to other kinds rather than standing alone: with ftNormal
    // it brings in ".hidden.mp3", with ftDirectory only "[.git]".
    const Case cases[] = {
        {"*.MP3", ftDirectory | ftNormal, {"[album.mp3]", "link.mp3", "LOUD.MP3", "Mixed.Mp3", "ro.mp3", "song.mp3"}},
        {"*.*",
         ftDirectory | ftNormal,
         {"[..]", "[album.mp3]", "[linked]", "[sub]", "link.mp3", "LOUD.MP3", "Mixed.Mp3", "notes.txt", "README",
          "ro.mp3", "song.mp3"}},
        {"*.mp3", ftNormal | ftHidden, {".hidden.mp3", "link.mp3", "LOUD.MP3", "Mixed.Mp3", "ro.mp3", "song.mp3"}},
        {"*.MP3", ftArchive, {"link.mp3", "LOUD.MP3", "Mixed.Mp3", "ro.mp3", "song.mp3"}},
        {"*.MP3", ftSystem, {"dead.mp3", "pipe.mp3"}},
        {"*", ftReadOnly, {"ro.mp3"}},
        {"*.", ftNormal, {"README"}},
        {"*.txt;readme", ftNormal, {"notes.txt", "README"}},
        {"*", ftDirectory | ftHidden, {"[..]", "[.git]", "[album.mp3]", "[linked]", "[sub]"}},
        {"*", ftVolumeID, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("mask ") + c.mask + ", kinds " + std::to_string(c.kinds));
        // One form serves all the cases, so each also shows that the rows of the case before are
        // gone. The wait comes after both settings, when the final kinds and mask are in place.
        form->FileListBox1->SetFileType(c.kinds);
        form->FileListBox1->SetMask(c.mask);
        ASSERT_TRUE(WaitListed(*form));
        EXPECT_EQ(Rows(), c.rows);
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FileListBoxTest, TheRootHasNoParentEntry)
{
    form->FileListBox1->SetMask("*");
    form->FileListBox1->SetDirectory("/");
    ASSERT_TRUE(WaitListed(*form));
    // Has to stop the test when the list is empty, since the next line takes the first character
    // of the first row.
    ASSERT_GT(form->FileListBox1->Count(), 0);
    EXPECT_EQ(Rows().front().front(), '[');
    EXPECT_NE(Rows().front(), "[..]");
}

TEST_F(FileListBoxTest, OddNamesListAndHandOnTheirExactBytes)
{
    // The directory's own name is not valid UTF-8 either, so the label and the joined paths are
    // tested along with the file names.
    const std::string dir = Path("dir\xff");
    MakeDir(dir);
    const std::vector<std::string> names = {
        "bad\xff\xfe.mp3", "two\nlines.mp3", "back\\slash.mp3", "it's \"q\".mp3", "\xe6\xad\x8c\xe6\x9b\xb2.mp3",
        "with space.mp3"};
    for (const auto& name : names)
        MakeFile(JoinPath(dir, name));
    Browse(dir);

    EXPECT_EQ(form->Label1->GetText().str(), dir);
    ASSERT_EQ(form->FileListBox1->Count(), static_cast<int>(names.size()));
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        int row = RowOf(name);
        form->FileListBox1->SetItemIndex(row);
        EXPECT_EQ(form->FileListBox1->GetFileName().str(), JoinPath(dir, name));
        EXPECT_EQ(form->Edit1->GetText().str(), name);
        // Asks the system for the returned path: a single byte changed on the way would name a
        // file that does not exist.
        EXPECT_EQ(access(form->FileListBox1->GetFileName().c_str(), F_OK), 0);
    }
    // Only the displayed text is altered. Each invalid byte becomes one replacement character, so
    // two bytes give two, and the line break in the next name becomes a visible symbol.
    EXPECT_EQ(DisplayedText(form->FileListBox1, RowOf("bad\xff\xfe.mp3")), "bad\xef\xbf\xbd\xef\xbf\xbd.mp3");
    EXPECT_EQ(DisplayedText(form->FileListBox1, RowOf("two\nlines.mp3")), "two\xe2\x90\x8alines.mp3");

    DoubleClickRow(*form->FileListBox1, RowOf("bad\xff\xfe.mp3"));
    EXPECT_EQ(form->doubleClicked, std::vector<std::string>{JoinPath(dir, "bad\xff\xfe.mp3")});
}

TEST_F(FileListBoxTest, TheCurrentEntryGoesToTheEditBoxAndOnlyADoubleClickRaisesTheEvent)
{
    for (const char* file : {"a.mp3", "b.mp3", "c.mp3"})
        MakeFile(Path(file));
    MakeDir(Path("d.mp3"));
    Browse(tree.path().string());
    // Loading and browsing may have changed the edit box already; from here on, only the clicks
    // count.
    form->edits.clear();

    ClickRow(*form->FileListBox1, RowOf("b.mp3"));
    ClickRow(*form->FileListBox1, RowOf("c.mp3"));
    EXPECT_EQ(form->edits, (std::vector<std::string>{"b.mp3", "c.mp3"}));
    EXPECT_EQ(form->Edit1->GetText().str(), "c.mp3");
    EXPECT_EQ(form->FileListBox1->GetFileName().str(), Path("c.mp3"));
    EXPECT_TRUE(form->doubleClicked.empty());

    DoubleClickRow(*form->FileListBox1, RowOf("a.mp3"));
    EXPECT_EQ(form->doubleClicked, std::vector<std::string>{Path("a.mp3")});
    // The brackets are part of the row's text only. A double-click on a directory raises the event
    // too, and the path it gives has no brackets.
    DoubleClickRow(*form->FileListBox1, RowOf("[d.mp3]"));
    ASSERT_EQ(form->doubleClicked.size(), 2u);
    EXPECT_EQ(form->doubleClicked.back(), Path("d.mp3"));
    EXPECT_EQ(form->Edit1->GetText().str(), "d.mp3");

    // Nothing is current in a directory just opened: the edit box shows the mask again.
    Browse(Path("d.mp3"));
    EXPECT_EQ(form->edits.back(), "*.MP3");
    EXPECT_EQ(form->FileListBox1->GetFileName().str(), "");
    // Opening the directory from code raised no double-click, so the count is still that of the
    // two made by mouse.
    EXPECT_EQ(form->doubleClicked.size(), 2u);
}

TEST_F(FileListBoxTest, TypingInTheEditBoxRunsItsEventAndChangesNothingElse)
{
    MakeFile(Path("a.mp3"));
    Browse(tree.path().string());
    form->edits.clear();
    auto rows = Rows();

    QTest::keyClicks(form->Edit1->Widget(), "xy");
    // One event for each key. The typing is added to the mask that the box shows while no entry is
    // current.
    EXPECT_EQ(form->edits, (std::vector<std::string>{"*.MP3x", "*.MP3xy"}));
    // If typing did start a new listing, it would have time to change the rows before they are
    // compared.
    Settle();
    EXPECT_EQ(form->FileListBox1->Mask().str(), "*.MP3");
    EXPECT_EQ(form->FileListBox1->Directory().str(), tree.path().string());
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), tree.path().string());
    EXPECT_EQ(Rows(), rows);
}

TEST_F(FileListBoxTest, SeveralEntriesCanBeSelectedOnlyWithMultiSelect)
{
    for (const char* file : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
        MakeFile(Path(file));
    Browse(tree.path().string());
    // The test relies on the stored form turning this on; it is not set here.
    ASSERT_TRUE(form->FileListBox1->MultiSelect());

    ClickRow(*form->FileListBox1, 0);
    // With Ctrl the click adds row 2 and keeps row 0. The file name then follows the row clicked
    // last, so it is c.mp3 although two rows are selected.
    ClickRow(*form->FileListBox1, 2, Qt::ControlModifier);
    EXPECT_TRUE(form->FileListBox1->Selected(0));
    EXPECT_FALSE(form->FileListBox1->Selected(1));
    EXPECT_TRUE(form->FileListBox1->Selected(2));
    EXPECT_EQ(form->FileListBox1->GetFileName().str(), Path("c.mp3"));
    ClickRow(*form->FileListBox1, 3, Qt::ShiftModifier);
    EXPECT_TRUE(form->FileListBox1->Selected(3));

    form->FileListBox1->SetMultiSelect(false);
    ClickRow(*form->FileListBox1, 0);
    // The same two clicks as above, but now the second replaces the first in spite of Ctrl.
    ClickRow(*form->FileListBox1, 2, Qt::ControlModifier);
    EXPECT_FALSE(form->FileListBox1->Selected(0));
    EXPECT_TRUE(form->FileListBox1->Selected(2));
}

TEST_F(FileListBoxTest, TheLinksRunOneWayOnly)
{
    MakeDir(Path("other"));
    MakeFile(Path("other/x.mp3"));
    Browse(tree.path().string());
    // Both values are taken before the moves below, because the drive depends on the machine the
    // test runs on.
    int drive = form->DriveComboBox1->ItemIndex();
    std::string label = form->Label1->GetText().str();

    // The directory list drives the file list, not the other way round, so moving the file list
    // alone must leave the directory and the label behind.
    form->FileListBox1->SetDirectory(Path("other"));
    ASSERT_TRUE(WaitListed(*form));
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), tree.path().string());
    EXPECT_EQ(form->Label1->GetText().str(), label);

    // Text set from code is not taken as a mask: the box shows what the file list tells it and
    // sends nothing back.
    form->Edit1->SetText("*.txt");
    EXPECT_EQ(form->FileListBox1->Mask().str(), "*.MP3");
    EXPECT_EQ(form->FileListBox1->Directory().str(), Path("other"));

    // The drive list moves the directory list, but a move of the directory list does not change
    // the picked drive.
    form->DirectoryListBox1->SetDirectory(Path("other"));
    EXPECT_EQ(form->DriveComboBox1->ItemIndex(), drive);
}

} // namespace
} // namespace filectrl_tests
