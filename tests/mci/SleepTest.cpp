// Paused, stopped or at the end, the playback thread and the output sleep
// until a command: for each command that leaves the player silent, at each
// point of a file, the threads are seen not to run at all.

#include <gtest/gtest.h>

#include <functional>

#include "tests/mci/PlayerHarness.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThreadActivity.h"

namespace {

using namespace mci_test;
namespace ts = test_support;

constexpr std::int64_t kLengthMs = 3000;
// Long enough that a thread waking four times a second is seen.
constexpr auto kQuiet = 400ms;

struct Command {
    const char* name;
    std::function<void(mci::Player&)> run;
};

const std::vector<Command>& SilencingCommands()
{
    static const std::vector<Command> commands = {
        {"Pause", [](mci::Player& p) { p.Pause(); }},
        {"Stop", [](mci::Player& p) { p.Stop(); }},
        {"Next", [](mci::Player& p) { p.SeekToEnd(); }},
        {"Pause, then Prev", [](mci::Player& p) { p.Pause(), p.SeekToStart(); }},
        {"Pause, then a seek", [](mci::Player& p) { p.Pause(), p.Seek(kLengthMs / 2); }},
        {"Stop, then Prev", [](mci::Player& p) { p.Stop(), p.SeekToStart(); }},
    };
    return commands;
}

class Sleeping : public ::testing::Test {
protected:
    // Played in real time, each block heard over the time it lasts, so the
    // end of a file is a time of waiting for the last block to be heard.
    MemoryRig rig_{{.speed = 1.0, .heard_over_time = true}};
    ts::TempDir dir_;
    std::string file_ = ts::MakeMp3(dir_.path(), "tone.mp3", {440.0, kLengthMs / 1000.0, 44100, 2, 0.5}).string();

    void SetUp() override { rig_.player.Open(file_); }

    void PlayFrom(std::int64_t ms)
    {
        rig_.player.Seek(ms);
        rig_.player.Play();
        ASSERT_TRUE(WaitUntil([&] { return rig_.player.PositionMs() >= ms + 100; }))
            << "stuck at " << rig_.player.PositionMs() << " ms";
    }
};

TEST_F(Sleeping, AfterEachCommandThatSilencesAtEachPointOfTheFile)
{
    const std::pair<const char*, std::int64_t> points[] = {
        {"the start", 0},
        {"the middle", kLengthMs / 2},
        {"the last second, everything decoded", kLengthMs - 400},
    };
    for (const auto& [where, ms] : points) {
        for (const Command& command : SilencingCommands()) {
            SCOPED_TRACE(std::string(command.name) + " at " + where);
            ASSERT_NO_FATAL_FAILURE(PlayFrom(ms));
            ASSERT_EQ(rig_.player.CurrentMode(), mci::Mode::Playing) << "ended before the command";
            command.run(rig_.player);
            EXPECT_TRUE(ts::SettlesAsleep("mci-", kQuiet, 5s));
            EXPECT_EQ(rig_.events.count(), 0u) << "the file ended before the command";
        }
    }
}

TEST_F(Sleeping, AfterTheEndAndAfterEachCommandThere)
{
    rig_.player.Seek(kLengthMs - 300);
    rig_.player.Play();
    const auto end = rig_.events.Next();
    ASSERT_TRUE(end && end->event == mci::Event::EndOfMedia);
    EXPECT_TRUE(ts::SettlesAsleep("mci-", kQuiet, 5s)) << "at the end";
    for (const Command& command : SilencingCommands()) {
        SCOPED_TRACE(std::string(command.name) + " after the end");
        rig_.player.SeekToEnd();
        command.run(rig_.player);
        EXPECT_TRUE(ts::SettlesAsleep("mci-", kQuiet, 5s));
    }
}

} // namespace
