// The player window's four handlers, driven through the components that
// raise their events.

#include "ProgramFixture.h"
#include "tests/support/FileDialogAnswer.h"
#include "vcl/forms/GuardedCalls.h"

#include <QTest>

#include <functional>
#include <utility>

using test_support::FileDialogAnswer;

namespace {

TEST_F(ProgramTest, TheCaptionIsTheLabelABackslashAndTheEditBox)
{
    struct Row {
        const char* label;
        const char* edit;
        const char* caption;
    };
    // The separator is put in without a look at the label's end, so "C:\music\" with "song.mp3"
    // gives two backslashes in a row, and an empty edit box still leaves one at the end.
    const Row table[] = {
        {"/music", "", "/music\\"},           {"C:\\music\\", "song.mp3", "C:\\music\\\\song.mp3"},
        {"/music", "*.MP3", "/music\\*.MP3"}, {"/music", "typed name", "/music\\typed name"},
        {"/音樂", "歌.mp3", "/音樂\\歌.mp3"},
    };
    for (const auto& row : table) {
        mainform->Label1->SetText(row.label);
        // A label change alone does not rebuild the caption, so the edit box has to change after
        // it. Passing through another text makes the second call a real change even if the box
        // already held row.edit.
        mainform->Edit1->SetText("something else");
        mainform->Edit1->SetText(row.edit);
        EXPECT_EQ(mainform->GetText().str(), row.caption);
    }
}

TEST_F(ProgramTest, EveryKeystrokeInTheEditBoxRebuildsTheCaption)
{
    mainform->Edit1->SetText("");
    std::string label = mainform->Label1->GetText().str();
    QWidget* box = mainform->Edit1->Widget();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_EQ(mainform->GetText().str(), label + "\\a");
    QTest::keyClick(box, Qt::Key_B);
    EXPECT_EQ(mainform->GetText().str(), label + "\\ab");
    // Typing "ab" reaches the caption only; the list keeps its filter.
    EXPECT_EQ(mainform->FileListBox1->Mask().str(), "*.MP3");
}

TEST_F(ProgramTest, TheLabelAloneLeavesTheCaptionUntilTheEditBoxChanges)
{
    mainform->Edit1->SetText("x");
    // Taken after the edit box changed, so it holds the old label and would differ if setting
    // Label1 rebuilt the caption.
    AnsiString caption = mainform->GetText();
    mainform->Label1->SetText("/elsewhere");
    EXPECT_EQ(mainform->GetText(), caption);
}

TEST_F(ProgramTest, SelectingAFileWritesItsNameIntoTheEditBoxAndTheCaption)
{
    MakeCurrent("song.mp3");
    EXPECT_EQ(mainform->Edit1->GetText().str(), "song.mp3");
    EXPECT_EQ(mainform->GetText().str(), mainform->Label1->GetText().str() + "\\song.mp3");
}

TEST_F(ProgramTest, ADoubleClickLoadsOnlyTheCurrentFileReadyButNotPlaying)
{
    TFileListBox* list = mainform->FileListBox1;
    // With every row selected beforehand, a handler that went by the selection rather than the
    // current row could load another file.
    for (int i = 0; i < list->Count(); ++i)
        list->SetSelected(i, true);
    MakeCurrent("song.mp3");
    mainform->Edit1->SetText("Other.MP3"); // typing has no say in what loads
    mainform->FileListBox1DblClick(list);
    EXPECT_EQ(mainform->MediaPlayer1->FileName.str(), Dir() + "/song.mp3");
    EXPECT_EQ(mainform->MediaPlayer1->Mode(), mpStopped);
    EXPECT_EQ(mainform->MediaPlayer1->Position(), 0);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(ProgramTest, TheDialogLoadsTheConfirmedFileAsItWasChosen)
{
    // The answer must exist before the click: the dialog runs its own event loop inside that call,
    // and only something already waiting there can close it.
    FileDialogAnswer answer(QString::fromStdString(Dir() + "/Other.MP3"));
    mainform->N1Click(mainform->N1);
    ASSERT_TRUE(answer.Result());
    EXPECT_EQ(mainform->MediaPlayer1->FileName.str(), Dir() + "/Other.MP3");
    EXPECT_EQ(mainform->MediaPlayer1->Mode(), mpStopped);
    EXPECT_EQ(mainform->FileListBox1->Directory().str(), Dir()); // the list stays where it was
}

TEST_F(ProgramTest, CancellingTheDialogLeavesTheFileAndThePlaybackAsTheyWere)
{
    MakeCurrent("song.mp3");
    mainform->FileListBox1DblClick(mainform->FileListBox1);
    // Loading a file leaves the player in mpStopped, so starting playback first makes an unwanted
    // reload after the cancel visible as a changed mode.
    mainform->MediaPlayer1->Play();
    ASSERT_EQ(mainform->MediaPlayer1->Mode(), mpPlaying);
    FileDialogAnswer answer;
    mainform->N1Click(mainform->N1);
    ASSERT_TRUE(answer.Result());
    EXPECT_EQ(mainform->MediaPlayer1->FileName.str(), Dir() + "/song.mp3");
    EXPECT_EQ(mainform->MediaPlayer1->Mode(), mpPlaying);
    EXPECT_TRUE(reports_.empty());
}

// However it is chosen, over a song that was loaded: reported once, naming
// the file, whose path the player keeps; the window stays.
TEST_F(ProgramTest, AFileThatIsNotAudioIsReportedOnceAndKeepsThePath)
{
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"a double-click in the file list",
         [this] {
             MakeCurrent("notes.mp3");
             vcl::Fire([](TObject* sender) { mainform->FileListBox1DblClick(sender); }, mainform->FileListBox1);
         }},
        {"the open dialog",
         [this] {
             FileDialogAnswer answer(QString::fromStdString(Dir() + "/notes.mp3"));
             vcl::Fire([](TObject* sender) { mainform->N1Click(sender); }, mainform->N1);
             ASSERT_TRUE(answer.Result());
         }},
    };
    for (const auto& [way, choose] : ways) {
        SCOPED_TRACE(way);
        MakeCurrent("song.mp3");
        mainform->FileListBox1DblClick(mainform->FileListBox1);
        ASSERT_EQ(mainform->MediaPlayer1->FileName.str(), Dir() + "/song.mp3");
        reports_.clear();
        ASSERT_NO_FATAL_FAILURE(choose());
        ASSERT_EQ(reports_.size(), 1u) << ::testing::PrintToString(reports_);
        EXPECT_NE(reports_[0].find("notes.mp3"), std::string::npos) << reports_[0];
        EXPECT_EQ(mainform->MediaPlayer1->FileName.str(), Dir() + "/notes.mp3");
        EXPECT_TRUE(mainform->Visible());
    }
}

TEST_F(ProgramTest, TheSecondCommandShowsTheOneAddWindowEachTime)
{
    // An unchanged count after two openings shows that the same window is shown again and no
    // second one is added to the application.
    int before = windows_->Application().ComponentCount();
    mainform->N2->Action()->trigger();
    EXPECT_TRUE(addform->Visible());
    // Close only hides the window here: addform is still used afterwards and has to come back on
    // the second trigger.
    addform->Close();
    EXPECT_FALSE(addform->Visible());
    mainform->N2->Action()->trigger();
    EXPECT_TRUE(addform->Visible());
    EXPECT_EQ(windows_->Application().ComponentCount(), before);
    EXPECT_EQ(addform->GetText().str(), "addform");
    EXPECT_FALSE(openform->Visible());
}

} // namespace
