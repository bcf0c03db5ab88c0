// The player window as its form builds it: each component's kind, place and
// key settings, the focus order, and the menu.

#include "ProgramFixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <typeinfo>

namespace {

// The kind is held by reference because type_info cannot be copied; typeid objects live until the
// program ends.
struct Expected {
    const char* name;
    const std::type_info& kind;
    int left, top, width, height, tabOrder;
};

// Null when the component is not a TControl, so a caller that has not checked the name must test
// the result before using it.
TControl* Control(const char* name) { return dynamic_cast<TControl*>(mainform->FindComponent(name)); }

TEST_F(ProgramTest, EachComponentHasItsKindPlaceAndTabOrder)
{
    const Expected table[] = {
        {"MediaPlayer1", typeid(TMediaPlayer), 152, 0, 141, 30, 0},
        {"DriveComboBox1", typeid(TDriveComboBox), 0, 8, 145, 19, 1},
        {"DirectoryListBox1", typeid(TDirectoryListBox), 0, 32, 145, 201, 2},
        {"FileListBox1", typeid(TFileListBox), 152, 32, 145, 201, 3},
        {"Edit1", typeid(TEdit), 152, 240, 145, 21, 4},
    };
    // The trace names the row in any failure. A missing control ends the whole test, since the
    // checks after it dereference the pointer.
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        TControl* control = Control(row.name);
        ASSERT_NE(control, nullptr);
        // Compares the dynamic type, so a class derived from the expected one fails too.
        EXPECT_EQ(typeid(*control), row.kind);
        EXPECT_EQ(control->Widget()->geometry(), QRect(row.left, row.top, row.width, row.height));
        EXPECT_EQ(control->TabOrder(), row.tabOrder);
    }
    // The label sizes itself to the directory it shows; only its corner is stored.
    EXPECT_EQ(mainform->Label1->Widget()->pos(), QPoint(16, 240));
    // Keeps the label out of the Tab walk tested below.
    EXPECT_EQ(mainform->Label1->Widget()->focusPolicy(), Qt::NoFocus);
}

TEST_F(ProgramTest, TheMembersHoldTheComponentsOfTheirNames)
{
    // Compares pointers: the member and the lookup by name must give the same object, not just
    // equal ones.
    EXPECT_EQ(mainform->MediaPlayer1, mainform->FindComponent("MediaPlayer1"));
    EXPECT_EQ(mainform->OpenDialog1, mainform->FindComponent("OpenDialog1"));
    EXPECT_EQ(mainform->Menu(), mainform->MainMenu1);
    EXPECT_EQ(mainform->ActiveControl(), mainform->MediaPlayer1);
    EXPECT_EQ(mainform->FileListBox1->Mask().str(), "*.MP3");
    EXPECT_TRUE(mainform->FileListBox1->MultiSelect());
    EXPECT_EQ(mainform->Edit1->GetText().str(), "*.MP3");
}

TEST_F(ProgramTest, TheWindowKeepsItsStoredPlaceAndSize)
{
    EXPECT_EQ(mainform->Left(), 187);
    EXPECT_EQ(mainform->Top(), 109);
    EXPECT_EQ(mainform->Width(), 312);
    EXPECT_EQ(mainform->Height(), 331);
    EXPECT_EQ(mainform->PixelsPerInch(), 96);
}

TEST_F(ProgramTest, ThePlayerBarShowsAndEnablesExactlyFiveColouredButtons)
{
    // Compared as a whole set, so an extra button fails the test just as a missing one does.
    const TButtonSet five =
        ButtonBit(btPlay) | ButtonBit(btPause) | ButtonBit(btStop) | ButtonBit(btNext) | ButtonBit(btPrev);
    EXPECT_EQ(mainform->MediaPlayer1->VisibleButtons(), five);
    EXPECT_EQ(mainform->MediaPlayer1->EnabledButtons(), five);
    EXPECT_EQ(mainform->MediaPlayer1->ColoredButtons(), five);
}

TEST_F(ProgramTest, TheMenuBarHoldsThreeCommandsInOrder)
{
    // The size is asserted before the entries are indexed, as a shorter list would be read out of
    // bounds.
    QList<QAction*> actions = mainform->MainMenu1->Bar()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QString::fromUtf8("開檔"));
    EXPECT_EQ(actions[1]->text(), QString::fromUtf8("加檔"));
    EXPECT_EQ(actions[2]->text(), QString::fromUtf8("關閉"));
}

TEST_F(ProgramTest, ChoosingTheThirdCommandRunsNothing)
{
    // Taken before the trigger, to show afterwards that the command left the caption alone. Events
    // are then processed so that queued effects would show as well.
    AnsiString caption = mainform->GetText();
    mainform->N3->Action()->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(mainform->Visible());
    EXPECT_FALSE(addform->Visible());
    EXPECT_FALSE(openform->Visible());
    EXPECT_EQ(mainform->GetText(), caption);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(ProgramTest, ResizingTheWindowMovesNoControl)
{
    // Geometry is relative to the parent widget, so a difference means the list itself moved or
    // changed size within its parent. The file list stands for the other controls here.
    QRect before = mainform->FileListBox1->Widget()->geometry();
    mainform->Widget()->resize(600, 500);
    QApplication::processEvents();
    EXPECT_EQ(mainform->FileListBox1->Widget()->geometry(), before);
}

} // namespace
