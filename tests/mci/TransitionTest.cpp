// Mode and position after each command, played in real time on the memory
// device: one table walks a file through every transition.

#include <functional>
#include <limits>
#include <gtest/gtest.h>
#include <thread>

#include "tests/mci/PlayerHarness.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"

namespace {

using namespace mci_test;
using mci::Mode;
namespace ts = test_support;

enum class Position {
    Zero,
    Moving,     // advances while playing
    Held,       // where it was before the command, and stays there
    Continuing, // starts where it was before the command, then advances
    Restarted,  // back near the start, then advances
    AtEnd,      // the length
    Exactly1500,
    Exactly500,
};

struct Step {
    std::string command;
    std::function<void(mci::Player&, const std::string& other_file)> run;
    Mode mode;
    Position position;
};

const char* PositionName(Position p)
{
    switch (p) {
    case Position::Zero: return "Zero";
    case Position::Moving: return "Moving";
    case Position::Held: return "Held";
    case Position::Continuing: return "Continuing";
    case Position::Restarted: return "Restarted";
    case Position::AtEnd: return "AtEnd";
    case Position::Exactly1500: return "Exactly1500";
    case Position::Exactly500: return "Exactly500";
    }
    return "?";
}

// Checks the position after a command; `before` is where it was just before.
void ExpectPosition(const mci::Player& player, Position expected, std::int64_t before)
{
    const auto now = [&] { return player.PositionMs(); };
    constexpr std::int64_t kSlack = 150; // ms the device may move between command and check
    switch (expected) {
    case Position::Zero: EXPECT_EQ(now(), 0); break;
    case Position::AtEnd: EXPECT_EQ(now(), player.LengthMs()); break;
    case Position::Exactly1500: EXPECT_EQ(now(), 1500); break;
    case Position::Exactly500: EXPECT_EQ(now(), 500); break;
    case Position::Moving: {
        const auto start = now();
        EXPECT_TRUE(WaitUntil([&] { return now() >= start + 200; })) << "stuck at " << now();
        break;
    }
    case Position::Held: {
        // Where the command found it: what was heard meanwhile, no more.
        const auto held = now();
        EXPECT_GE(held, before);
        EXPECT_LE(held, before + kSlack);
        std::this_thread::sleep_for(150ms);
        EXPECT_EQ(now(), held);
        break;
    }
    case Position::Continuing: {
        const auto start = now();
        EXPECT_GE(start, before);
        EXPECT_LE(start, before + kSlack);
        EXPECT_TRUE(WaitUntil([&] { return now() >= start + 200; })) << "stuck at " << now();
        break;
    }
    case Position::Restarted: {
        EXPECT_LE(now(), kSlack);
        EXPECT_TRUE(WaitUntil([&] { return now() >= 200; })) << "stuck at " << now();
        break;
    }
    }
}

TEST(Transitions, FollowTheTable)
{
    ts::TempDir dir;
    const ts::ToneShape tone{440.0, 4.0, 44100, 2, 0.5};
    const auto file = ts::MakeMp3(dir.path(), "first.mp3", tone, {.vbr = true}).string();
    const auto other = ts::MakeMp3(dir.path(), "second.mp3", {330.0, 3.0, 22050, 1, 0.5}).string();
    MemoryRig rig({.speed = 1.0});

    const std::vector<Step> table = {
        {"open", [&](auto& p, auto&) { p.Open(file); }, Mode::Stopped, Position::Zero},
        {"play", [](auto& p, auto&) { p.Play(); }, Mode::Playing, Position::Moving},
        {"pause", [](auto& p, auto&) { p.Pause(); }, Mode::Paused, Position::Held},
        {"pause again", [](auto& p, auto&) { p.Pause(); }, Mode::Paused, Position::Held},
        {"resume", [](auto& p, auto&) { p.Resume(); }, Mode::Playing, Position::Continuing},
        {"stop", [](auto& p, auto&) { p.Stop(); }, Mode::Stopped, Position::Held},
        {"pause while stopped", [](auto& p, auto&) { p.Pause(); }, Mode::Stopped, Position::Held},
        {"resume while stopped", [](auto& p, auto&) { p.Resume(); }, Mode::Stopped, Position::Held},
        {"play after stop", [](auto& p, auto&) { p.Play(); }, Mode::Playing, Position::Continuing},
        {"play while playing", [](auto& p, auto&) { p.Play(); }, Mode::Playing, Position::Continuing},
        {"previous while playing", [](auto& p, auto&) { p.SeekToStart(); }, Mode::Playing, Position::Restarted},
        {"next while playing", [](auto& p, auto&) { p.SeekToEnd(); }, Mode::Stopped, Position::AtEnd},
        {"previous while stopped", [](auto& p, auto&) { p.SeekToStart(); }, Mode::Stopped, Position::Zero},
        {"seek while stopped", [](auto& p, auto&) { p.Seek(1500); }, Mode::Stopped, Position::Exactly1500},
        {"play from there", [](auto& p, auto&) { p.Play(); }, Mode::Playing, Position::Continuing},
        {"pause", [](auto& p, auto&) { p.Pause(); }, Mode::Paused, Position::Held},
        {"seek while paused", [](auto& p, auto&) { p.Seek(500); }, Mode::Paused, Position::Exactly500},
        {"next while paused", [](auto& p, auto&) { p.SeekToEnd(); }, Mode::Stopped, Position::AtEnd},
        {"seek past the end", [](auto& p, auto&) { p.Seek(std::numeric_limits<std::int64_t>::max()); }, Mode::Stopped,
         Position::AtEnd},
        {"seek before the start", [](auto& p, auto&) { p.Seek(-5); }, Mode::Stopped, Position::Zero},
        {"previous, play",
         [](auto& p, auto&) {
             p.SeekToStart();
             p.Play();
         },
         Mode::Playing, Position::Restarted},
        {"open again while playing", [](auto& p, const auto& o) { p.Open(o); }, Mode::Stopped, Position::Zero},
        {"play the new file", [](auto& p, auto&) { p.Play(); }, Mode::Playing, Position::Moving},
        {"close", [](auto& p, auto&) { p.Close(); }, Mode::NotReady, Position::Zero},
        {"close again", [](auto& p, auto&) { p.Close(); }, Mode::NotReady, Position::Zero},
    };

    for (const Step& step : table) {
        SCOPED_TRACE(step.command);
        const std::int64_t before = rig.player.PositionMs();
        step.run(rig.player, other);
        EXPECT_STREQ(ModeName(rig.player.CurrentMode()), ModeName(step.mode));
        ExpectPosition(rig.player, step.position, before);
        EXPECT_STREQ(ModeName(rig.player.CurrentMode()), ModeName(step.mode))
            << "after the position check, " << PositionName(step.position);
    }
    EXPECT_EQ(rig.player.LengthMs(), 0);
    EXPECT_EQ(rig.events.count(), 0u) << "no command above plays to the end by itself";
}

TEST(Transitions, EndOfMediaStopsAtTheEnd)
{
    ts::TempDir dir;
    MemoryRig rig({.speed = 8.0});
    rig.player.Open(ts::MakeMp3(dir.path(), "a.mp3", {440.0, 2.0, 44100, 2, 0.5}).string());
    rig.player.Play();
    const auto event = rig.events.Next();
    ASSERT_TRUE(event);
    EXPECT_STREQ(EventName(event->event), EventName(mci::Event::EndOfMedia));
    EXPECT_EQ(rig.player.CurrentMode(), Mode::Stopped);
    EXPECT_EQ(rig.player.PositionMs(), 2000);
    EXPECT_EQ(rig.player.LengthMs(), 2000);
    // Play at the end ends again at once, rather than hang or restart on its own.
    rig.player.Play();
    const auto again = rig.events.Next();
    ASSERT_TRUE(again);
    EXPECT_STREQ(EventName(again->event), EventName(mci::Event::EndOfMedia));
    EXPECT_EQ(rig.player.CurrentMode(), Mode::Stopped);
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
    EXPECT_GT(rig.player.LengthMs(), 0);
    EXPECT_THROW(rig.player.Open((dir / "missing.mp3").string()), mci::Error);
    EXPECT_EQ(rig.player.CurrentMode(), Mode::NotReady);
    EXPECT_EQ(rig.player.LengthMs(), 0) << "the file open before is still held";
    EXPECT_THROW(rig.player.Play(), mci::Error);
}

} // namespace
