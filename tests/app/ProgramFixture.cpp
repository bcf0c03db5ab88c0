/*
 * Builds the program's windows over a temporary directory with two MP3 tones and a text file named
 * like one. SetUp returns once the file list has settled, so MakeCurrent can look up rows straight
 * away.
 */
#include "ProgramFixture.h"

#include "tests/support/Fixtures.h"
#include "tests/support/ListDriving.h"

void ProgramTest::SetUp()
{
    test_support::ToneShape tone;
    test_support::MakeMp3(directory_.path(), "song.mp3", tone);
    test_support::MakeMp3(directory_.path(), "Other.MP3", tone);
    test_support::MakeTextFile(directory_.path(), "notes.mp3");
    std::filesystem::create_directory(directory_ / "sub");
    previousDirectory_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_.path());

    windows_ = std::make_unique<test_support::ProgramWindows>(reports_);
    WaitForFileList();
}

void ProgramTest::TearDown()
{
    // Destroyed here because reports_, declared after windows_, would otherwise go first while the
    // windows still write to it.
    windows_.reset();
    std::filesystem::current_path(previousDirectory_);
}

void ProgramTest::WaitForFileList()
{
    ASSERT_TRUE(test_support::WaitForLists(*mainform->DirectoryListBox1, *mainform->FileListBox1));
}

void ProgramTest::MakeCurrent(const std::string& entry)
{
    const int row = test_support::RowOf(*mainform->FileListBox1, entry);
    ASSERT_GE(row, 0) << "the file list shows no " << entry;
    mainform->FileListBox1->SetItemIndex(row);
}
