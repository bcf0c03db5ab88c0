// The drive list: where it starts, and picking a drive, one that went away
// or one that cannot be opened. The drives here are directories of a
// temporary tree handed to the control as its mount table.

#include "tests/filectrl/Browser.h"
#include "vcl/filectrl/filesystem/PathNames.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace filectrl_tests {
namespace {

class DriveComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reports().clear();
        root = tree.path().string();
        for (const char* drive : {"stick", "share"}) {
            MakeDir(root + "/" + drive);
            MakeFile(root + "/" + drive + "/" + drive + ".mp3");
        }
        // The share is drive 0 and the stick drive 1. Only the stick has a label, the second
        // value, which the list shows in brackets.
        mounted = {{root + "/share", "", "nfs4", "0:50"}, {root + "/stick", "MUSIC", "vfat", "8:17"}};
        form = LoadBrowser();
        form->Show();
        // Set after loading, so the form starts with the drives of the system and changes to
        // these. The function reads the member at each call, so a test can change the mounts
        // simply by editing it. It refers to the fixture, whose list is declared before the form
        // and so outlives it.
        form->DriveComboBox1->SetDriveSource([this] { return mounted; });
    }

    // The user moves to the next drive in the closed list with the arrow key.
    void PickNext()
    {
        QTest::keyClick(ComboOf(form->DriveComboBox1), Qt::Key_Down);
        ASSERT_TRUE(WaitListed(*form));
    }

    TempDir tree;
    std::string root;
    std::vector<vcl::Drive> mounted;
    std::unique_ptr<Tbrowseform> form;
};

TEST_F(DriveComboBoxTest, StartsOnTheDriveOfTheCurrentDirectory)
{
    // A second window is loaded because the fixture's own has had its drives replaced; this one
    // still has those of the system.
    auto browser = LoadBrowser();
    const auto& drives = browser->DriveComboBox1->Drives();
    ASSERT_FALSE(drives.empty());
    int index = browser->DriveComboBox1->ItemIndex();
    // The expected index is worked out from the same drive list, so the test does not depend on
    // how the machine is mounted.
    EXPECT_EQ(index, vcl::DriveIndexFor(vcl::CurrentDirectory(), drives));
    ASSERT_GE(index, 0);
    EXPECT_EQ(ComboOf(browser->DriveComboBox1)->currentText().toStdString(),
              TDriveComboBox::DriveText(drives[static_cast<std::size_t>(index)]).str());
}

TEST_F(DriveComboBoxTest, PickingADriveMovesTheDirectoryListAndWhatFollowsIt)
{
    // No drive is picked yet: the window still shows the process's current directory, which is in
    // neither of the two.
    ASSERT_EQ(form->DriveComboBox1->ItemIndex(), -1);
    EXPECT_EQ(ComboOf(form->DriveComboBox1)->itemText(1).toStdString(), root + "/stick  [MUSIC]");

    // From no pick, the first key goes to drive 0, the share, and the second to drive 1, the
    // stick.
    PickNext();
    EXPECT_EQ(form->DriveComboBox1->ItemIndex(), 0);
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), root + "/share");
    EXPECT_EQ(form->Label1->GetText().str(), root + "/share");
    ASSERT_EQ(form->FileListBox1->Count(), 1);
    EXPECT_EQ(form->FileListBox1->Items(0).str(), "share.mp3");

    PickNext();
    EXPECT_EQ(form->DriveComboBox1->ItemIndex(), 1);
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), root + "/stick");
    EXPECT_EQ(form->FileListBox1->Items(0).str(), "stick.mp3");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DriveComboBoxTest, ADriveUnmountedMeanwhileIsReportedAndDropsOutOfTheList)
{
    PickNext();
    // The combo box still lists the stick, so the key below picks a drive that the mount table no
    // longer has.
    mounted.pop_back(); // the stick is pulled out
    QTest::keyClick(ComboOf(form->DriveComboBox1), Qt::Key_Down);
    Settle();
    EXPECT_EQ(Reports(), std::vector<std::string>{"Drive \"" + root + "/stick\" is no longer mounted"});
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), root + "/share");
    EXPECT_EQ(form->DriveComboBox1->ItemIndex(), 0);
    // The count shows that the list was read again; the indexes around it show that both the
    // control and its widget went back to the share.
    EXPECT_EQ(ComboOf(form->DriveComboBox1)->count(), 1);
    EXPECT_EQ(ComboOf(form->DriveComboBox1)->currentIndex(), 0);
}

TEST_F(DriveComboBoxTest, ADriveThatCannotBeOpenedIsReportedAndTheOldPickStays)
{
    PickNext();
    // Here the drive stays in the mount table and only its directory is gone, so the pick gets
    // past the mount check and fails on opening.
    std::filesystem::remove_all(root + "/stick");
    QTest::keyClick(ComboOf(form->DriveComboBox1), Qt::Key_Down);
    Settle();
    EXPECT_EQ(Reports(),
              std::vector<std::string>{"Cannot open directory \"" + root + "/stick\": no such file or directory"});
    EXPECT_EQ(form->DriveComboBox1->ItemIndex(), 0);
    // The widget has already moved by itself when the key is handled, so it must be put back too,
    // or it would show the stick while the directory list shows the share.
    EXPECT_EQ(ComboOf(form->DriveComboBox1)->currentIndex(), 0);
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), root + "/share");
}

} // namespace
} // namespace filectrl_tests
