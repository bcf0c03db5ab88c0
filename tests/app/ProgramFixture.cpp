#include "ProgramFixture.h"

#include "tests/support/Fixtures.h"

#include <QApplication>
#include <QElapsedTimer>

void ProgramTest::SetUp()
{
    test_support::ToneShape tone;
    test_support::MakeMp3(directory_.path(), "song.mp3", tone);
    test_support::MakeMp3(directory_.path(), "Other.MP3", tone);
    test_support::MakeTextFile(directory_.path(), "notes.mp3");
    std::filesystem::create_directory(directory_ / "sub");
    previousDirectory_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_.path());

    application_ = std::make_unique<TApplication>();
    application_->SetReporter([this](const AnsiString&, const AnsiString& message) {
        reports_.push_back(message.str());
    });
    application_->Initialize();
    application_->CreateForm(&mainform);
    application_->CreateForm(&openform);
    application_->CreateForm(&addform);
    mainform->Show();
    WaitForFileList();
}

void ProgramTest::TearDown()
{
    application_.reset();
    mainform = nullptr;
    openform = nullptr;
    addform = nullptr;
    std::filesystem::current_path(previousDirectory_);
}

bool ProgramTest::WaitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void ProgramTest::WaitForFileList()
{
    ASSERT_TRUE(WaitFor([] { return !mainform->FileListBox1->Listing() && !mainform->DirectoryListBox1->Listing(); }));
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
