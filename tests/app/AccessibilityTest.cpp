// What a screen reader reads of the player window through Qt's accessibility
// interfaces: roles, names, values, the label relation, and a file row's
// press action.

#include "ProgramFixture.h"
#include "tests/support/ListDriving.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>

#include <filesystem>

using test_support::SpinUntil;

namespace {

QAccessibleInterface* Face(const TControl* control) { return QAccessible::queryAccessibleInterface(control->Widget()); }
std::string NameOf(QAccessibleInterface* face) { return face->text(QAccessible::Name).toStdString(); }

TEST_F(ProgramTest, EveryControlAPersonReachesHasARoleAndANameSayingWhatItIs)
{
    struct Row {
        const TControl* control;
        QAccessible::Role role;
        const char* name;
    };
    const Row table[] = {
        {mainform->MediaPlayer1, QAccessible::ToolBar, "Media player"},
        {mainform->DriveComboBox1, QAccessible::ComboBox, "Drive"},
        {mainform->DirectoryListBox1, QAccessible::List, "Folders"},
        {mainform->FileListBox1, QAccessible::List, "Files"},
        {mainform->Edit1, QAccessible::EditableText, "File name"},
    };
    for (const Row& row : table) {
        QAccessibleInterface* face = Face(row.control);
        ASSERT_NE(face, nullptr) << row.name;
        EXPECT_EQ(face->role(), row.role) << row.name;
        EXPECT_EQ(NameOf(face), row.name);
        EXPECT_TRUE(face->state().focusable) << row.name;
    }
    EXPECT_EQ(Face(mainform->Label1)->role(), QAccessible::StaticText);
}

// The label sits under the folder list and names the folder it shows.
TEST_F(ProgramTest, TheLabelIsTheFolderListsLabelAndSpeaksTheWholeFolder)
{
    const std::string deep = Dir() + "/a folder whose name is far too long for the label & more";
    std::filesystem::create_directory(deep);
    mainform->DirectoryListBox1->SetDirectory(deep.c_str());
    WaitForFileList();
    auto* shown = static_cast<QLabel*>(mainform->Label1->Widget());
    EXPECT_LT(shown->text().size(), static_cast<qsizetype>(deep.size())) << "the label is not shortened";
    EXPECT_EQ(NameOf(Face(mainform->Label1)), deep);

    auto labelled = Face(mainform->DirectoryListBox1)->relations(QAccessible::Label);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled[0].first->object(), mainform->Label1->Widget());
    auto labels = Face(mainform->Label1)->relations(QAccessible::Labelled);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->object(), mainform->DirectoryListBox1->Widget());

    mainform->DirectoryListBox1->SetDirectory(Dir().c_str());
    WaitForFileList();
    EXPECT_EQ(NameOf(Face(mainform->Label1)), Dir()) << "the name does not follow the folder";
}

// The box keeps its name; the chosen drive is its value, and the selected row
// of its list, after each pick. (Qt's list interface keeps its rows up to
// date only while accessibility is active, as it is with a reader.)
TEST_F(ProgramTest, TheDriveBoxReportsTheChosenDriveAsItsValue)
{
    QAccessible::setActive(true);
    const std::string sub = Dir() + "/sub";
    mainform->DriveComboBox1->SetDriveSource([&] {
        return std::vector<vcl::Drive>{{Dir(), "", "ext4", "8:1"}, {sub, "", "ext4", "8:2"}};
    });
    for (int pick : {1, 0, 1}) {
        mainform->DriveComboBox1->PickDrive(pick);
        const std::string drive = pick ? sub : Dir();
        QAccessibleInterface* face = Face(mainform->DriveComboBox1);
        EXPECT_EQ(NameOf(face), "Drive");
        EXPECT_EQ(face->role(), QAccessible::ComboBox);
        EXPECT_EQ(face->text(QAccessible::Value).toStdString(), drive);
        QAccessibleInterface* list = face->child(0);
        ASSERT_NE(list, nullptr) << "no list to pick from";
        ASSERT_EQ(list->childCount(), 2);
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(list->child(row)->state().selected, row == pick) << "row " << row << " after picking " << drive;
    }
    QAccessible::setActive(false);
    EXPECT_TRUE(reports_.empty()) << testing::PrintToString(reports_);
}

TEST_F(ProgramTest, PressingAFileRowThroughAccessibilityLoadsItAsADoubleClickDoes)
{
    QAccessibleInterface* list = Face(mainform->FileListBox1);
    const int row = test_support::RowOf(*mainform->FileListBox1, "song.mp3");
    ASSERT_GE(row, 0);
    QAccessibleInterface* item = list->child(row);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    EXPECT_EQ(NameOf(item), "song.mp3");
    EXPECT_EQ(list->indexOfChild(item), row);
    ASSERT_NE(item->actionInterface(), nullptr);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(mainform->MediaPlayer1->OpenedFile().str(), Dir() + "/song.mp3");
    EXPECT_EQ(mainform->Edit1->GetText().str(), "song.mp3");
    EXPECT_TRUE(item->state().selected);
    EXPECT_TRUE(reports_.empty()) << testing::PrintToString(reports_);

    // Toggle selects a row beside the others, as Ctrl+click does, and loads nothing.
    const int other = test_support::RowOf(*mainform->FileListBox1, "Other.MP3");
    list->child(other)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(mainform->FileListBox1->Selected(other));
    EXPECT_TRUE(mainform->FileListBox1->Selected(row));
    EXPECT_EQ(mainform->MediaPlayer1->OpenedFile().str(), Dir() + "/song.mp3");
    list->child(other)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(mainform->FileListBox1->Selected(other));

    mainform->FileListBox1->Widget()->setFocus();
    ASSERT_TRUE(SpinUntil([] { return mainform->FileListBox1->Widget()->hasFocus(); }));
    EXPECT_TRUE(item->state().focused);
    EXPECT_EQ(list->focusChild(), item);
}

// Pressing a folder row opens the folder, as Enter does there.
TEST_F(ProgramTest, PressingAFolderRowThroughAccessibilityOpensIt)
{
    QAccessibleInterface* list = Face(mainform->DirectoryListBox1);
    const int row = test_support::RowOf(*mainform->DirectoryListBox1, "sub");
    ASSERT_GE(row, 0);
    list->child(row)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    WaitForFileList();
    EXPECT_EQ(mainform->DirectoryListBox1->Directory().str(), Dir() + "/sub");
    EXPECT_EQ(mainform->Label1->GetText().str(), Dir() + "/sub");
}

} // namespace
