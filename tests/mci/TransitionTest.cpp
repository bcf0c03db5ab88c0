// Mode and position after each command, played in real time on the memory
// device: one table walks a file through every transition.

#include <functional>
#include <limits>
#include <gtest/gtest.h>

#include "tests/mci/PlayerHarness.h"
#include "tests/support/Fixtures.h"
#include "tests/support/PositionCheck.h"
#include "tests/support/TempDir.h"

namespace {

using namespace mci_test;
using mci::Mode;
namespace ts = test_support;
using ts::Lands;

struct Step {
    std::string command;
    std::function<void(mci::Player&, const std::string& other_file)> run;
    Mode mode;
    ts::Landing lands;
};

TEST(Transitions, FollowTheTable)
{
    ts::TempDir dir;
    const ts::ToneShape tone{440.0, 4.0, 44100, 2, 0.5};
    const auto file = ts::MakeMp3(dir.path(), "first.mp3", tone, {.vbr = true}).string();
    const auto other = ts::MakeMp3(dir.path(), "second.mp3", {330.0, 3.0, 22050, 1, 0.5}).string();
    MemoryRig rig({.speed = 1.0});
    const ts::PositionView view{[&] { return rig.player.PositionMs(); }, [&] { return rig.player.LengthMs(); }, 1.0,
                                50};

    const std::vector<Step> table = {
        {"open", [&](auto& p, auto&) { p.Open(file); }, Mode::Stopped, Lands::AtStart},
        {"play", [](auto& p, auto&) { p.Play(); }, Mode::Playing, Lands::MovingOn},
        {"pause", [](auto& p, auto&) { p.Pause(); }, Mode::Paused, Lands::Held},
        {"pause again", [](auto& p, auto&) { p.Pause(); }, Mode::Paused, Lands::Held},
        {"resume", [](auto& p, auto&) { p.Resume(); }, Mode::Playing, Lands::MovingOn},
        {"stop", [](auto& p, auto&) { p.Stop(); }, Mode::Stopped, Lands::Held},
        {"pause while stopped", [](auto& p, auto&) { p.Pause(); }, Mode::Stopped, Lands::Held},
        {"resume while stopped", [](auto& p, auto&) { p.Resume(); }, Mode::Stopped, Lands::Held},
        {"play after stop", [](auto& p, auto&) { p.Play(); }, Mode::Playing, Lands::MovingOn},
        {"play while playing", [](auto& p, auto&) { p.Play(); }, Mode::Playing, Lands::MovingOn},
        {"previous while playing", [](auto& p, auto&) { p.SeekToStart(); }, Mode::Playing, Lands::Restarted},
        {"next while playing", [](auto& p, auto&) { p.SeekToEnd(); }, Mode::Stopped, Lands::AtEnd},
        {"previous while stopped", [](auto& p, auto&) { p.SeekToStart(); }, Mode::Stopped, Lands::AtStart},
        {"seek while stopped", [](auto& p, auto&) { p.Seek(1500); }, Mode::Stopped, ts::Landing(Lands::At, 1500)},
        {"play from there", [](auto& p, auto&) { p.Play(); }, Mode::Playing, Lands::MovingOn},
        {"pause", [](auto& p, auto&) { p.Pause(); }, Mode::Paused, Lands::Held},
        {"seek while paused", [](auto& p, auto&) { p.Seek(500); }, Mode::Paused, ts::Landing(Lands::At, 500)},
        {"next while paused", [](auto& p, auto&) { p.SeekToEnd(); }, Mode::Stopped, Lands::AtEnd},
        {"seek past the end", [](auto& p, auto&) { p.Seek(std::numeric_limits<std::int64_t>::max()); }, Mode::Stopped,
         Lands::AtEnd},
        {"seek before the start", [](auto& p, auto&) { p.Seek(-5); }, Mode::Stopped, Lands::AtStart},
        {"previous, play",
         [](auto& p, auto&) {
             p.SeekToStart();
             p.Play();
         },
         Mode::Playing, Lands::Restarted},
        {"open again while playing", [](auto& p, const auto& o) { p.Open(o); }, Mode::Stopped, Lands::AtStart},
        {"play the new file", [](auto& p, auto&) { p.Play(); }, Mode::Playing, Lands::MovingOn},
        {"close", [](auto& p, auto&) { p.Close(); }, Mode::NotReady, Lands::Nowhere},
        {"close again", [](auto& p, auto&) { p.Close(); }, Mode::NotReady, Lands::Nowhere},
    };

    for (const Step& step : table) {
        SCOPED_TRACE(step.command);
        const auto before = ts::LookAt(view);
        step.run(rig.player, other);
        EXPECT_STREQ(ModeName(rig.player.CurrentMode()), ModeName(step.mode));
        ts::ExpectLanding(view, step.lands, before);
        EXPECT_STREQ(ModeName(rig.player.CurrentMode()), ModeName(step.mode)) << "after the position check";
    }
    EXPECT_EQ(rig.events.count(), 0u) << "no command above plays to the end by itself";
}

TEST(Transitions, EndOfMediaStopsAtTheEnd)
{
    ts::TempDir dir;
    MemoryRig rig({.speed = 8.0});
    rig.player.Open(ts::MakeMp3(dir.path(), "a.mp3", {440.0, 2.0, 44100, 2, 0.5}).string());
    rig.player.Play();
    const auto event = rig.events.Next();
    // Stops the test here if no event came, as the next line reads through the optional.
    ASSERT_TRUE(event);
    EXPECT_STREQ(EventName(event->event), EventName(mci::Event::EndOfMedia));
    EXPECT_EQ(rig.player.CurrentMode(), Mode::Stopped);
    // The exact length of the tone, not of the MP3 frames holding it: 88200 samples per channel
    // need at least 77 frames of 1152, which would last about 2011 ms.
    EXPECT_EQ(rig.player.PositionMs(), 2000);
    EXPECT_EQ(rig.player.LengthMs(), 2000);
    // Play at the end ends again at once, rather than hang or restart on its own.
    rig.player.Play();
    const auto again = rig.events.Next();
    ASSERT_TRUE(again);
    EXPECT_STREQ(EventName(again->event), EventName(mci::Event::EndOfMedia));
    EXPECT_EQ(rig.player.CurrentMode(), Mode::Stopped);
    // Waits a little for a second event, so one that comes late is caught as well.
    EXPECT_FALSE(rig.events.Next(300ms)) << "one event per ending";
}

TEST(Transitions, CommandsWithNothingOpenSayNoFileIsOpen)
{
    const std::vector<std::pair<std::string, std::function<void(mci::Player&)>>> commands = {
        {"Play", [](auto& p) { p.Play(); }},
        {"Pause", [](auto& p) { p.Pause(); }},
        {"Resume", [](auto& p) { p.Resume(); }},
        {"Stop", [](auto& p) { p.Stop(); }},
        {"SeekToStart", [](auto& p) { p.SeekToStart(); }},
        {"SeekToEnd", [](auto& p) { p.SeekToEnd(); }},
        {"Seek", [](auto& p) { p.Seek(10); }},
    };
    mci::Player player;
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        try {
            command(player);
            ADD_FAILURE() << "did not throw";
        } catch (const mci::Error& e) {
            EXPECT_EQ(e.Kind(), mci::ErrorKind::NotOpen);
            EXPECT_NE(std::string(e.what()).find("No file is open"), std::string::npos) << e.what();
        }
        EXPECT_EQ(player.CurrentMode(), Mode::NotReady);
    }
    player.Close();
    EXPECT_EQ(player.CurrentMode(), Mode::NotReady);
    EXPECT_EQ(player.PositionMs(), 0);
    EXPECT_EQ(player.LengthMs(), 0);
}

TEST(Transitions, FailedOpenLeavesNothingOpen)
{
    ts::TempDir dir;
    MemoryRig rig({.speed = 1.0});
    rig.player.Open(ts::MakeMp3(dir.path(), "a.mp3", {440.0, 2.0, 44100, 2, 0.5}).string());
    rig.player.Play();
    // Shows that the first file did have a length, without which the zero expected below would
    // prove nothing.
    EXPECT_GT(rig.player.LengthMs(), 0);
    // The open fails while the first file is playing. That file is not kept as a fallback: the
    // mode falls to NotReady and a later Play throws, just as on a player that never opened
    // anything.
    EXPECT_THROW(rig.player.Open((dir / "missing.mp3").string()), mci::Error);
    EXPECT_EQ(rig.player.CurrentMode(), Mode::NotReady);
    EXPECT_EQ(rig.player.LengthMs(), 0) << "the file open before is still held";
    EXPECT_THROW(rig.player.Play(), mci::Error);
}

} // namespace
