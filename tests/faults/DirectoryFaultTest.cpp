// Directories that go wrong while the program shows them: deleted, made
// unreadable, holding links that lead round in circles, holding 100,000
// entries; and a sparse 4 GB file dressed as an MP3.

#include "ProgramUnderFault.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Unprivileged.h"
#include "vcl/forms/GuardedCalls.h"

#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>

#include <unistd.h>

namespace faults {
namespace {

// Opens row `row` of the directory list with the mouse, as a user moves there.
void DoubleClickDirectoryRow(int row) { test_support::DoubleClickRow(*mainform->DirectoryListBox1, row); }

// The parent's row stands directly above this one, so one less opens the parent.
int CurrentDirectoryRow() { return mainform->DirectoryListBox1->DirectoryRow(); }

// What the file list and the label show: the directory the lists stand in.
std::string Shown() { return mainform->FileListBox1->Directory().str(); }

// Bytes this process has read through read(2) and its kin, from /proc.
long long BytesRead()
{
    // Each line there is a name, a colon and a number, such as "rchar: 5120", so the extraction
    // leaves the colon in the key. The result is -1 when the file cannot be read or holds no such
    // line.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// A directory broken while the lists show it, and how a user gets on.
struct Breakage {
    const char* what;
    std::function<void(const fs::path& shown)> apply;
    const char* fileCause;      // the words of the report on a song in it
    const char* directoryCause; // and on the directory opened again
    // Mends what can be mended; gives the row of the directory list to open next.
    std::function<int(const fs::path& shown)> mend;
    bool backInIt; // that row is the broken directory again, not its parent
};

// A song in it and the directory itself are each reported when used, naming
// them; the lists stay where they were, and the program goes on.
// Root reads every directory, so as root the test runs again as nobody.
TEST_F(ProgramUnderFault, ADirectoryBrokenWhileShownIsReportedWhenUsed)
{
    if (test_support::RanAsNobody())
        return;
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    const Breakage breakages[] = {
        {"deleted", [](const fs::path& shown) { fs::remove_all(shown); }, "does not exist", "no such file or directory",
         [](const fs::path&) { return CurrentDirectoryRow() - 1; }, false},
        {"made unreadable", [](const fs::path& shown) { fs::permissions(shown, fs::perms::none); }, "permission",
         "permission denied",
         [](const fs::path& shown) {
             fs::permissions(shown, fs::perms::owner_all);
             return CurrentDirectoryRow();
         },
         true},
    };
    for (const Breakage& breakage : breakages) {
        SCOPED_TRACE(breakage.what);
        Browse(Dir());
        reports_.clear();
        const fs::path shown = Dir() / breakage.what;
        fs::create_directory(shown);
        const fs::path song = Mp3("song.mp3", 1.0, shown);
        Browse(shown);
        ASSERT_GE(RowOf("song.mp3"), 0);
        breakage.apply(shown);

        DoubleClick("song.mp3");
        EXPECT_TRUE(OnlyReportSays(song.string(), breakage.fileCause));
        EXPECT_EQ(Player().Mode(), mpNotReady);

        reports_.clear();
        DoubleClickDirectoryRow(CurrentDirectoryRow()); // open it again
        WaitForLists();
        EXPECT_TRUE(OnlyReportSays(shown.string(), breakage.directoryCause));
        EXPECT_EQ(Shown(), shown.string()) << "the lists stay where they were";
        EXPECT_EQ(mainform->Label1->GetText().str(), shown.string());

        reports_.clear();
        DoubleClickDirectoryRow(breakage.mend(shown));
        WaitForLists();
        EXPECT_TRUE(reports_.empty()) << ::testing::PrintToString(reports_);
        const fs::path now = breakage.backInIt ? shown : Dir();
        EXPECT_EQ(Shown(), now.string());
        ExpectStillPlays(now);
    }
}

TEST_F(ProgramUnderFault, LinksThatLeadRoundInCirclesListAndAreReportedWhenOpened)
{
    fs::path shown = Dir() / "loops";
    fs::create_directory(shown);
    fs::create_symlink("self.mp3", shown / "self.mp3");
    fs::create_symlink("b.mp3", shown / "a.mp3");
    fs::create_symlink("a.mp3", shown / "b.mp3");
    fs::create_directory_symlink(".", shown / "here.mp3");
    fs::create_directory_symlink("..", shown / "up");
    Mp3("song.mp3", 0.5, shown);
    Browse(shown);
    EXPECT_TRUE(reports_.empty()) << ::testing::PrintToString(reports_);
    EXPECT_GE(RowOf("song.mp3"), 0);
    EXPECT_GE(RowOf("[here.mp3]"), 0) << "a link to a directory lists as the directory";

    // A link loop cannot be opened: the player says so, naming it.
    for (const char* loop : {"self.mp3", "a.mp3"}) {
        SCOPED_TRACE(loop);
        reports_.clear();
        fs::path path = shown / loop;
        vcl::Guarded([&] {
            Player().FileName = path.string();
            Player().Open();
        });
        EXPECT_TRUE(OnlyReportSays(path.string(), "link"));
        EXPECT_EQ(Player().Mode(), mpNotReady);
    }

    // A directory that leads back into itself opens, again and again.
    reports_.clear();
    for (int round = 0; round < 3; ++round) {
        int row = -1;
        for (int i = 0; i < mainform->DirectoryListBox1->Count(); ++i)
            if (mainform->DirectoryListBox1->Items(i).str() == "here.mp3")
                row = i;
        ASSERT_GE(row, 0) << "round " << round;
        DoubleClickDirectoryRow(row);
        WaitForLists();
    }
    EXPECT_TRUE(reports_.empty()) << ::testing::PrintToString(reports_);
    EXPECT_EQ(Shown(), (shown / "here.mp3" / "here.mp3" / "here.mp3").string());
    EXPECT_GE(RowOf("song.mp3"), 0);

    DoubleClick("[here.mp3]");
    EXPECT_TRUE(OnlyReportSays("here.mp3", "folder"));
    ExpectStillPlays(shown);
}

constexpr int kEntries = 100000;

// One directory of empty files serves the whole suite, apart from the directory each test gets
// from the base fixture. A test that adds a file to it must remove it again, or the next one would
// count an entry too many.
class HugeDirectory : public ProgramUnderFault {
protected:
    // Made once: creating 100,000 files is the slow part.
    static void SetUpTestSuite()
    {
        tree = new test_support::TempDir;
        for (int i = 0; i < kEntries; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Track %06d.mp3", i);
            // The temporary stream creates the file empty and closes it at the end of the
            // statement, so no descriptors pile up.
            std::ofstream(tree->path() / name);
        }
    }
    static void TearDownTestSuite()
    {
        delete tree;
        tree = nullptr;
    }
    static test_support::TempDir* tree;
};

test_support::TempDir* HugeDirectory::tree = nullptr;

TEST_F(HugeDirectory, TheListFillsWhileTheWindowGoesOnWorking)
{
    // Encoded and opened before the listing starts, so Play has a song ready and the list's count
    // includes it.
    fs::path song = Mp3("song.mp3", 2.0, tree->path());
    vcl::Guarded([&] {
        Player().FileName = song.string();
        Player().Open();
    });
    ASSERT_EQ(Player().Mode(), mpStopped);

    // The listing runs off the GUI thread: while it is under way the window
    // takes a keystroke and a press of Play.
    mainform->DirectoryListBox1->SetDirectory(tree->path().string());
    // Were the listing already over, the two timers below would prove nothing.
    ASSERT_TRUE(mainform->FileListBox1->Listing());
    bool typed = false, played = false;
    // Both zero timers fire only once events are processed, in WaitForLists. Each notes whether
    // the listing was still running when its action had been carried out, which a blocked window
    // could not show.
    QTimer::singleShot(0, [&] {
        QTest::keyClick(mainform->Edit1->Widget(), Qt::Key_X);
        typed = mainform->FileListBox1->Listing();
    });
    QTimer::singleShot(0, [&] {
        Press(btPlay);
        played = mainform->FileListBox1->Listing() && Player().Mode() == mpPlaying;
    });
    WaitForLists();
    EXPECT_TRUE(typed) << "the keystroke waited for the listing";
    EXPECT_TRUE(played) << "Play waited for the listing";
    EXPECT_NE(mainform->GetText().str().find("x"), std::string::npos) << mainform->GetText().str();

    ASSERT_EQ(FileList().Count(), kEntries + 1); // the tracks and song.mp3 (the mask hides [..])
    // The last row is Track 099999.mp3 and not song.mp3 because the order ignores case: s comes
    // before t, while by byte value the capital T would come first.
    FileList().SetItemIndex(FileList().Count() - 1);
    EXPECT_EQ(mainform->Edit1->GetText().str(), "Track 099999.mp3");
    EXPECT_TRUE(WaitForSound()) << "song.mp3 never reached the output";
    EXPECT_TRUE(reports_.empty()) << ::testing::PrintToString(reports_);
    fs::remove(song);
}

TEST_F(ProgramUnderFault, ASparse4GBFileIsRefusedAtOnceWithoutReadingIt)
{
    fs::path huge = Dir() / "huge.mp3";
    std::ofstream(huge).close();
    fs::resize_file(huge, 4ull << 30);
    Browse(Dir());

    long long before = BytesRead();
    DoubleClick("huge.mp3");
    long long read = BytesRead() - before;
    EXPECT_TRUE(OnlyReportSays(huge.string(), "not an audio file"));
    EXPECT_EQ(Player().Mode(), mpNotReady);
    EXPECT_TRUE(ButtonsFollowTheMode());
    EXPECT_LT(read, 16ll << 20) << "opening it read " << read << " bytes";
    ExpectStillPlays();
}

} // namespace
} // namespace faults
