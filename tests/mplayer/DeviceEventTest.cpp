// What the device does on its own while playing reaches the control on the
// GUI thread, through its event loop: the end of the medium, and a lost
// output, which is reported through the default handling. Events of a file
// that has since been closed, or of a control that is gone, are dropped.

#include "tests/mplayer/FastPlayback.h"
#include "tests/mplayer/PlayerWindow.h"
#include "tests/support/Fixtures.h"
#include "tests/support/InDirectory.h"
#include "tests/support/TempDir.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>

using namespace mplayer_tests;

namespace {

constexpr TButtonSet kWhenStopped = ButtonBit(btPlay) | ButtonBit(btNext) | ButtonBit(btPrev);
constexpr TButtonSet kWhenPlaying = ButtonBit(btPause) | ButtonBit(btStop) | ButtonBit(btNext) | ButtonBit(btPrev);

// Waits without running the event loop, so nothing queued for the GUI thread is delivered.
testing::AssertionResult WaitOffTheLoop(const std::function<bool()>& done) { return test_support::WaitUntil(done); }

class MediaPlayerEvents : public ::testing::Test {
protected:
    void SetUp() override { Reports().clear(); }

    std::string Mp3(const std::string& name, double seconds)
    {
        return test_support::MakeMp3(dir.path(), name, {.seconds = seconds}).string();
    }

    // Opens `name` and plays it to a memory device, which the test can unplug.
    std::shared_ptr<mci::MemoryDevice> PlayOnMemoryDevice(TMediaPlayer& player, const std::string& name)
    {
        auto device = PlayFast(player);
        player.FileName = name;
        player.Open();
        player.Play();
        return device;
    }

    test_support::TempDir dir;
};

} // namespace

TEST_F(MediaPlayerEvents, TheEndOfTheMediumArrivesThroughTheEventLoopAndTheButtonsFollow)
{
    PlayerWindow window;
    TMediaPlayer& player = window.Player();
    ASSERT_NO_FATAL_FAILURE(window.ShowFocused());
    PlayFast(player);
    player.FileName = Mp3("short.mp3", 0.5);
    player.Open();
    QTest::keyClick(&window.Bar(), Qt::Key_Space); // Play has the focus
    ASSERT_EQ(player.Mode(), mpPlaying);

    ASSERT_TRUE(WaitOffTheLoop([&] { return player.Mode() == mpStopped; })) << "playback never ended";
    EXPECT_EQ(window.Bar().Enabled(), kWhenPlaying) << "the buttons changed off the GUI thread";
    EXPECT_TRUE(SpinUntil([&] { return window.Bar().Enabled() == kWhenStopped; }));
    EXPECT_EQ(player.Position(), player.Length());
    EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());

    QTest::keyClick(&window.Bar(), Qt::Key_Space); // Play again: from the start
    EXPECT_EQ(player.Mode(), mpPlaying);
    EXPECT_LT(player.Position(), 200);
}

// The device's words name no file, so the report is led by the file the
// player holds, also when that name is a word of those words.
TEST_F(MediaPlayerEvents, ALostOutputIsReportedLedByTheFileAndThePlayerStops)
{
    Mp3("a", 5);
    const std::pair<const char*, std::string> names[] = {
        {"a whole path", Mp3("lost.mp3", 5)},
        {"a name from the current folder, a word of the message", "a"},
    };
    test_support::InDirectory here(dir.path());
    for (const auto& [what, name] : names) {
        SCOPED_TRACE(what);
        Reports().clear();
        PlayerWindow window;
        TMediaPlayer& player = window.Player();
        auto device = PlayOnMemoryDevice(player, name);
        ASSERT_TRUE(SpinUntil([&] { return player.Position() > 100; }));

        // The one report, led by the file and saying `says`; the player stopped.
        const auto expectReported = [&](const char* says) {
            ASSERT_TRUE(SpinUntil([&] { return !Reports().empty(); })) << "not reported: " << says;
            ASSERT_EQ(Reports().size(), 1u) << ::testing::PrintToString(Reports());
            EXPECT_EQ(Reports()[0].rfind(name + ": ", 0), 0u) << Reports()[0];
            EXPECT_NE(Reports()[0].find(says), std::string::npos) << Reports()[0];
            EXPECT_EQ(player.Mode(), mpStopped);
            EXPECT_EQ(window.Bar().Enabled(), kWhenStopped);
            Reports().clear();
        };
        device->Unplug();
        ASSERT_NO_FATAL_FAILURE(expectReported("output device was lost"));
        // Still unplugged: Play says there is no output, for this file.
        player.Play();
        ASSERT_NO_FATAL_FAILURE(expectReported("No audio output available"));

        device->Plug();
        player.Play();
        EXPECT_EQ(player.Mode(), mpPlaying);
        EXPECT_EQ(window.Bar().Enabled(), kWhenPlaying);
    }
}

TEST_F(MediaPlayerEvents, EventsOfAFileClosedMeanwhileAreDropped)
{
    struct Case {
        const char* after;
        std::function<void(TMediaPlayer&)> run;
        TButtonSet enabled;
    };
    const std::string other = Mp3("other.mp3", 2);
    const Case cases[] = {
        {"Close", [](TMediaPlayer& player) { player.Close(); }, 0},
        {"Open of another file",
         [&](TMediaPlayer& player) {
             player.FileName = other;
             player.Open();
         },
         kWhenStopped},
    };
    const std::string lost = Mp3("lost.mp3", 5);
    for (const Case& c : cases) {
        Reports().clear();
        PlayerWindow window;
        TMediaPlayer& player = window.Player();
        auto device = PlayOnMemoryDevice(player, lost);
        device->Unplug();
        ASSERT_TRUE(WaitOffTheLoop([&] { return player.Mode() == mpStopped; })) << c.after;
        device->Plug();
        c.run(player);
        SpinFor(milliseconds(200));
        EXPECT_TRUE(Reports().empty()) << c.after << ": " << ::testing::PrintToString(Reports());
        EXPECT_EQ(window.Bar().Enabled(), c.enabled) << c.after;
    }
}

TEST_F(MediaPlayerEvents, EventsOfAControlThatIsGoneAreDropped)
{
    auto window = std::make_unique<PlayerWindow>();
    auto device = PlayOnMemoryDevice(window->Player(), Mp3("lost.mp3", 5));
    device->Unplug();
    ASSERT_TRUE(WaitOffTheLoop([&] { return window->Player().Mode() == mpStopped; }));
    window.reset();
    SpinFor(milliseconds(200));
    EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());
}
