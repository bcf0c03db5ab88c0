#include "ProgramFixture.h"

#include "tests/support/Fixtures.h"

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
    windows_.reset();
    std::filesystem::current_path(previousDirectory_);
}

void ProgramTest::WaitForFileList()
{
    ASSERT_TRUE(test_support::SpinUntil(
        [] { return !mainform->FileListBox1->Listing() && !mainform->DirectoryListBox1->Listing(); }));
}

void ProgramTest::MakeCurrent(const std::string& entry)
{
    TFileListBox* list = mainform->FileListBox1;
    for (int i = 0; i < list->Count(); ++i)
        if (list->Items(i).str() == entry) {
            list->SetItemIndex(i);
            return;
        }
    FAIL() << "the file list shows no " << entry;
}
