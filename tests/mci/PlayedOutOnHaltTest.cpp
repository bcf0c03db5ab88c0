// An output that plays out what it has begun when halted, and says how much
// it played (a sound server that plays in whole cycles): the position the
// player shows once paused is where the sound stopped, and Play goes on from
// there, with nothing heard twice, however far into a block the Pause came.

#include <gtest/gtest.h>

#include "tests/mci/PlayerHarness.h"
#include "tests/support/NumberedSound.h"
#include "tests/support/TempDir.h"

namespace {

using namespace mci_test;
namespace ts = test_support;

constexpr std::int64_t kFramesPerMs = ts::kNumberedRate / 1000;
constexpr std::int64_t kFileMs = 1500;
// 100 ms a block: a Pause lands well inside one.
constexpr int kBlockFrames = 4410;

TEST(PlayedOutOnHalt, PositionAndPlayGoOnWhereTheSoundStopped)
{
    ts::TempDir dir;
    const auto wav = ts::MakeNumberedWav(dir.path(), "numbered.wav", kFileMs * kFramesPerMs);
    MemoryRig rig({.speed = 1.0, .block_frames = kBlockFrames, .heard_over_time = true, .plays_out_on_halt = true});
    rig.player.Open(wav.string());
    for (const std::int64_t pause_after_ms : {230, 570, 910}) {
        SCOPED_TRACE(pause_after_ms);
        rig.player.Play();
        ASSERT_TRUE(WaitUntil([&] { return rig.player.PositionMs() >= pause_after_ms; }));
        rig.player.Pause();
        ASSERT_TRUE(WaitUntil([&] { return !rig.device->Taking(); })) << "the output was never halted";
        const std::int64_t played = rig.device->TakenSamples() / 2;
        EXPECT_NEAR(rig.player.PositionMs() * ts::kNumberedRate / 1000, played, kFramesPerMs)
            << "shown while paused, where the output played to frame " << played;
    }
    rig.player.Play();
    const auto end = rig.events.Next();
    ASSERT_TRUE(end && end->event == mci::Event::EndOfMedia) << (end ? end->message : "no event in time");
    const auto heard = ts::HeardStretches(rig.device->Captured());
    ASSERT_EQ(heard.size(), 1u) << "heard " << ts::Describe(heard);
    EXPECT_EQ(heard.front().first, 0);
    EXPECT_EQ(heard.front().end, kFileMs * kFramesPerMs);
}

} // namespace
