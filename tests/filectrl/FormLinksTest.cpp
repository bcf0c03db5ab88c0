// The browsing controls as the player window's form description builds them:
// filled from the current directory as soon as the form is loaded, with the
// stored settings, and links that are dropped when what they point at goes.

#include "tests/filectrl/Browser.h"
#include "vcl/startup/ProgramClasses.h"
#include "vcl/forms/FormLoader.h"
#include "vcl/stream/FormStream.h"

#include <QListView>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace filectrl_tests {
namespace {

// Checks the browsing form at three points: straight after loading, once it is shown, and after
// linked controls have been deleted. SetUp runs before each test, emptying the report list the
// tests share and filling a temporary directory with one folder and three files. The first two
// tests make that directory current before the form is loaded, because the controls start there;
// the third hands it over with SetDirectory. Listing may finish after the call that starts it, so
// the first and third tests go through WaitListed before they look at items.
class FormLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reports().clear();
        root = tree.path().string();
        MakeDir(root + "/albums");
        // Two names match the form's *.MP3 mask in different case, and cover.jpg must be filtered
        // out.
        for (const char* file : {"one.mp3", "Two.MP3", "cover.jpg"})
            MakeFile(root + "/" + file);
    }

    TempDir tree;
    std::string root;
};

TEST_F(FormLinksTest, LoadingTheFormShowsTheCurrentDirectoryAtOnce)
{
    ScopedCurrentDirectory cwd(root);
    auto form = std::make_unique<Tbrowseform>(nullptr);
    // Exactly what LoadBrowser does, but looking before anything has been listed.
    auto bytes = vcl::stream::WriteBinary(vcl::stream::ParseText(BrowserFormText(), "browse.dfm"));
    vcl::LoadForm(*form, bytes, "TBROWSEFORM", vcl::ProgramClasses());

    // These four hold before WaitListed: the label, directories and mask are set during the load
    // itself, only the items may come later.
    EXPECT_EQ(form->Label1->GetText().str(), root);
    EXPECT_EQ(form->DirectoryListBox1->Directory().str(), root);
    EXPECT_EQ(form->FileListBox1->Directory().str(), root);
    EXPECT_EQ(form->Edit1->GetText().str(), "*.MP3");
    ASSERT_TRUE(WaitListed(*form));
    std::vector<std::string> files;
    for (int i = 0; i < form->FileListBox1->Count(); ++i)
        files.push_back(form->FileListBox1->Items(i).str());
    // The order ignores case: by bytes "Two.MP3" would come first, as 'T' sorts before 'o'.
    EXPECT_EQ(files, (std::vector<std::string>{"one.mp3", "Two.MP3"}));
    // The tree has one subdirectory, so it is the last row however deep the temporary path above
    // it is.
    EXPECT_EQ(form->DirectoryListBox1->Items(form->DirectoryListBox1->Count() - 1).str(), "albums");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FormLinksTest, TheStoredSettingsTakeEffect)
{
    ScopedCurrentDirectory cwd(root);
    auto form = LoadBrowser();
    form->Show();
    EXPECT_EQ(form->FileListBox1->Mask().str(), "*.MP3");
    EXPECT_EQ(form->FileListBox1->FileType(), ftDirectory | ftNormal);
    EXPECT_TRUE(form->FileListBox1->MultiSelect());
    EXPECT_EQ(ViewOf(form->FileListBox1)->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(form->FileListBox1->ItemHeight(), 13);
    EXPECT_EQ(form->DirectoryListBox1->ItemHeight(), 16);
    QListView* files = ViewOf(form->FileListBox1);
    // The height is read from the laid-out row, so the list needs at least one item; an invalid
    // index would give an empty rectangle.
    EXPECT_EQ(files->visualRect(files->model()->index(0, 0)).height(), 13);
    QListView* dirs = ViewOf(form->DirectoryListBox1);
    EXPECT_EQ(dirs->visualRect(dirs->model()->index(0, 0)).height(), 16);
    EXPECT_EQ(form->DirectoryListBox1->DirLabel(), form->Label1);
    EXPECT_EQ(form->DirectoryListBox1->FileList(), form->FileListBox1);
    EXPECT_EQ(form->DriveComboBox1->DirList(), form->DirectoryListBox1);
    EXPECT_EQ(form->FileListBox1->FileEdit(), form->Edit1);
    for (TControl* control : std::vector<TControl*>{form->DriveComboBox1, form->DirectoryListBox1, form->FileListBox1})
        EXPECT_TRUE(control->CanFocus()) << control->Name().str();
}

TEST_F(FormLinksTest, ALinkedComponentThatGoesIsDroppedFromTheLinks)
{
    auto form = LoadBrowser();
    // The list box still points at Edit1 and the directory list at Label1, so both links must be
    // cleared before the steps below use them.
    delete form->Edit1;
    delete form->Label1;
    form->FileListBox1->SetDirectory(root);
    ASSERT_TRUE(WaitListed(*form));
    form->FileListBox1->SetItemIndex(0);
    EXPECT_EQ(form->FileListBox1->GetFileName().str(), root + "/one.mp3");
    // The combo box now loses its DirList, and picking a drive must cope with no directory list
    // behind it.
    delete form->FileListBox1;
    delete form->DirectoryListBox1;
    form->DriveComboBox1->SetDriveSource([&] { return std::vector<vcl::Drive>{{root, "", "ext4", "8:1"}}; });
    form->DriveComboBox1->PickDrive(0);
    EXPECT_TRUE(Reports().empty());
}

} // namespace
} // namespace filectrl_tests
