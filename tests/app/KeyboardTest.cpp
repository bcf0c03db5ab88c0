// The player window worked from the keyboard alone: where the focus starts,
// Enter in the file list, F10 for the menu, Escape, and the focus coming back
// after the file dialog.

#include "ProgramFixture.h"
#include "tests/support/FileDialogAnswer.h"
#include "tests/support/ListDriving.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <filesystem>

using test_support::FileDialogAnswer;
using test_support::SpinUntil;

namespace {

QWidget* FocusOf(const char* name) { return dynamic_cast<TControl*>(mainform->FindComponent(name))->Widget(); }

testing::AssertionResult FocusIsOn(const char* name)
{
    if (SpinUntil([&] { return QApplication::focusWidget() == FocusOf(name); }))
        return testing::AssertionSuccess();
    QWidget* focus = QApplication::focusWidget();
    return testing::AssertionFailure() << "the focus is not on " << name << " but on "
                                       << (focus ? focus->metaObject()->className() : "nothing");
}

void Focus(const char* name)
{
    FocusOf(name)->setFocus();
    ASSERT_TRUE(FocusIsOn(name));
}

// With nothing open no player button can be pressed: the focus starts on the
// next control of the tab chain, and Tab goes round the form's order from there.
TEST_F(ProgramTest, TheFocusStartsOnTheDrivesAndTabWalksTheFormsOrder)
{
    ASSERT_TRUE(FocusIsOn("DriveComboBox1"));
    const char* order[] = {"DirectoryListBox1", "FileListBox1", "Edit1", "MediaPlayer1", "DriveComboBox1"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(FocusIsOn(name)) << "after Tab";
    }
}

TEST_F(ProgramTest, ReturnOrKeypadEnterOnAFileLoadsItAsADoubleClickDoes)
{
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const Key& key : keys) {
        mainform->MediaPlayer1->Close();
        mainform->MediaPlayer1->FileName = "";
        ASSERT_NO_FATAL_FAILURE(Focus("FileListBox1"));
        MakeCurrent("song.mp3");
        QTest::keyClick(FocusOf("FileListBox1"), key.key, key.modifiers);
        EXPECT_EQ(mainform->MediaPlayer1->FileName.str(), Dir() + "/song.mp3") << "key " << key.key;
        EXPECT_EQ(mainform->MediaPlayer1->OpenedFile().str(), Dir() + "/song.mp3") << "key " << key.key;
        EXPECT_EQ(mainform->MediaPlayer1->Mode(), mpStopped);
    }
    EXPECT_TRUE(reports_.empty()) << testing::PrintToString(reports_);
}

// What a double-click on a directory row does: its path goes to the
// player, which cannot open it and says so; the list stays where it is.
TEST_F(ProgramTest, ReturnOnADirectoryRowOfTheFileListDoesWhatADoubleClickDoes)
{
    std::filesystem::create_directory(directory_ / "Album.mp3");
    mainform->FileListBox1->SetMask("*.MP3");
    WaitForFileList();
    ASSERT_NO_FATAL_FAILURE(Focus("FileListBox1"));
    MakeCurrent("[Album.mp3]");
    QTest::keyClick(FocusOf("FileListBox1"), Qt::Key_Return);
    std::vector<std::string> byKey = reports_;
    std::string loadedByKey = mainform->MediaPlayer1->FileName.str();
    reports_.clear();
    test_support::DoubleClickRow(*mainform->FileListBox1, test_support::RowOf(*mainform->FileListBox1, "[Album.mp3]"));
    EXPECT_EQ(loadedByKey, Dir() + "/Album.mp3");
    EXPECT_EQ(mainform->MediaPlayer1->FileName.str(), loadedByKey);
    EXPECT_EQ(byKey, reports_);
    EXPECT_EQ(byKey.size(), 1u);
    EXPECT_EQ(mainform->FileListBox1->Directory().str(), Dir());
}

TEST_F(ProgramTest, AfterTheFileDialogTheFocusIsBackWhereItWas)
{
    const char* places[] = {"FileListBox1", "Edit1"};
    for (const char* place : places) {
        ASSERT_NO_FATAL_FAILURE(Focus(place));
        {
            FileDialogAnswer answer(QString::fromStdString(Dir() + "/Other.MP3"));
            mainform->N1Click(mainform->N1);
            ASSERT_TRUE(answer.Result());
        }
        EXPECT_TRUE(FocusIsOn(place)) << "after a confirmed dialog";
        EXPECT_TRUE(mainform->Widget()->isActiveWindow());
        {
            FileDialogAnswer cancel;
            mainform->N1Click(mainform->N1);
            ASSERT_TRUE(cancel.Result());
        }
        EXPECT_TRUE(FocusIsOn(place)) << "after a cancelled dialog";
    }
    EXPECT_EQ(mainform->MediaPlayer1->FileName.str(), Dir() + "/Other.MP3");
}

TEST_F(ProgramTest, F10OpensTheMenuBarAsAltDoesAndEscapeLeavesIt)
{
    auto* bar = mainform->Widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const char* places[] = {"FileListBox1", "Edit1", "DirectoryListBox1"};
    for (const char* place : places) {
        ASSERT_NO_FATAL_FAILURE(Focus(place));
        QTest::keyClick(FocusOf(place), Qt::Key_F10);
        EXPECT_TRUE(SpinUntil([&] { return bar->hasFocus(); })) << "F10 from " << place;
        EXPECT_EQ(bar->activeAction(), mainform->N1->Action()) << "F10 from " << place;
        QTest::keyClick(bar, Qt::Key_Escape);
        EXPECT_TRUE(FocusIsOn(place)) << "Escape after F10";
    }
    // The menu reached by F10 works: Right, then Return, chooses the second command.
    ASSERT_NO_FATAL_FAILURE(Focus("FileListBox1"));
    QTest::keyClick(FocusOf("FileListBox1"), Qt::Key_F10);
    ASSERT_TRUE(SpinUntil([&] { return bar->hasFocus(); }));
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Return);
    EXPECT_TRUE(SpinUntil([] { return addform->Visible(); }))
        << "Right and Return after F10 did not show the add window";
    EXPECT_TRUE(mainform->Visible());
    EXPECT_TRUE(reports_.empty()) << testing::PrintToString(reports_);
}

// Escape does what the add window's close button does; in the player window,
// whose closing would end the program, it does nothing.
TEST_F(ProgramTest, EscapeHidesTheAddWindowButNeverClosesThePlayer)
{
    mainform->N2->Action()->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(addform->Widget()));
    QTest::keyClick(addform->Widget(), Qt::Key_Escape);
    EXPECT_FALSE(addform->Visible());
    mainform->N2->Action()->trigger();
    EXPECT_TRUE(addform->Visible()) << "the add window shows again";

    mainform->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainform->Widget()));
    ASSERT_NO_FATAL_FAILURE(Focus("FileListBox1"));
    QTest::keyClick(mainform->Widget(), Qt::Key_Escape);
    QTest::keyClick(FocusOf("FileListBox1"), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(mainform->Visible());
}

} // namespace
