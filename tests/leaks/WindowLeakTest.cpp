// Building the program's three windows as its entry routine does, showing
// the player window and destroying them all, a hundred times: each round
// gives back every control, menu, Qt widget and directory listing it made.

#include "tests/leaks/HeapGrowth.h"

#include "tests/support/EventLoopWait.h"
#include "tests/support/Fixtures.h"
#include "tests/support/InDirectory.h"
#include "tests/support/ListDriving.h"
#include "tests/support/ProgramWindows.h"
#include "Unit1.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QEvent>
#include <QPixmapCache>
#include <gtest/gtest.h>

#include <filesystem>

namespace leak_tests {
namespace {

namespace ts = test_support;

void BuildShowAndDestroyTheWindows()
{
    std::vector<std::string> reports;
    {
        ts::ProgramWindows windows(reports);
        // The lists fill on worker threads; on a loaded machine they are still
        // at it when a bare event pass returns, and what they hold is not a leak.
        EXPECT_TRUE(ts::WaitForLists(*mainform->DirectoryListBox1, *mainform->FileListBox1));
    }
    EXPECT_TRUE(reports.empty()) << "reported: " << ::testing::PrintToString(reports);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

TEST(WindowRounds, BuildingAndDestroyingTheThreeWindowsKeepsNothing)
{
    ts::TempDir dir;
    for (const char* name : {"one.mp3", "two.mp3", "three.mp3"})
        ts::MakeMp3(dir.path(), name, {440.0, 0.2, 44100, 2, 0.5});
    std::filesystem::create_directory(dir / "album");
    // The windows list the working directory: give them one with files to list.
    ts::InDirectory inside(dir.path());
    // The style caches what it paints under keys holding the palette's serial
    // number, new with every window; Qt bounds that cache and purges its keys
    // on a 30-second timer. Without it, what a round keeps is ours.
    const int cacheLimit = QPixmapCache::cacheLimit();
    QPixmapCache::setCacheLimit(0);

    constexpr int kWarmup = 5;
    constexpr int kRounds = 100;
    const Growth growth = HeapGrowth(kWarmup, kRounds, BuildShowAndDestroyTheWindows);
    QPixmapCache::setCacheLimit(cacheLimit);
    EXPECT_LT(growth.bytes, kRounds * kLeakBytesPerRound) << growth.Describe();
}

} // namespace
} // namespace leak_tests
