// No output, a lost output, and outputs that come back.

#include <gtest/gtest.h>

#include "tests/mci/PlayerHarness.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ReferenceDecode.h"
#include "tests/support/TempDir.h"

namespace {

using namespace mci_test;
namespace ts = test_support;

const ts::ToneShape kTone{440.0, 2.0, 44100, 2, 0.5};

// Play returns at once; the output is looked for on the playback thread,
// which then stops the player and says why, once.
void ExpectNoOutput(mci::Player& player, RecordingSink& events)
{
    player.Play();
    const auto event = events.Next();
    ASSERT_TRUE(event) << "no report of the missing output";
    EXPECT_STREQ(EventName(event->event), EventName(mci::Event::NoOutput));
    EXPECT_NE(event->message.find("No audio output available"), std::string::npos) << event->message;
    EXPECT_EQ(player.CurrentMode(), mci::Mode::Stopped);
    EXPECT_EQ(events.Next(300ms), std::nullopt) << "more than one report";
}

TEST(Output, NoneAvailableIsReportedThenPlayWorksWhenItIsBack)
{
    ts::TempDir dir;
    const auto mp3 = ts::MakeMp3(dir.path(), "a.mp3", kTone);
    MemoryRig rig;
    rig.player.Open(mp3.string());
    rig.device->Unplug();
    ExpectNoOutput(rig.player, rig.events);
    EXPECT_EQ(rig.player.CurrentMode(), mci::Mode::Stopped);
    EXPECT_EQ(rig.player.PositionMs(), 0);

    rig.device->Plug();
    rig.player.Play();
    const auto event = rig.events.Next();
    ASSERT_TRUE(event);
    EXPECT_STREQ(EventName(event->event), EventName(mci::Event::EndOfMedia));
    EXPECT_EQ(rig.device->Captured(), ts::DecodeWithMpg123(mp3).samples);
}

// The device goes away in the middle: the player stops where it was, and a
// new device continues from there without losing or repeating a sample.
TEST(Output, LostMidwayStopsThenContinuesOnTheNextDevice)
{
    ts::TempDir dir;
    const auto mp3 = ts::MakeMp3(dir.path(), "a.mp3", kTone, {.vbr = true});
    MemoryRig rig({.speed = 4.0});
    rig.player.Open(mp3.string());
    rig.player.Play();
    ASSERT_TRUE(WaitUntil([&] { return rig.player.PositionMs() > 400; }));
    rig.device->Unplug();
    const auto event = rig.events.Next();
    ASSERT_TRUE(event);
    EXPECT_STREQ(EventName(event->event), EventName(mci::Event::OutputLost));
    EXPECT_FALSE(event->message.empty());
    EXPECT_EQ(rig.player.CurrentMode(), mci::Mode::Stopped);
    const auto held = rig.player.PositionMs();
    EXPECT_GT(held, 400);
    EXPECT_LT(held, 2000);

    ExpectNoOutput(rig.player, rig.events);
    rig.device->Plug();
    rig.player.Play();
    const auto end = rig.events.Next();
    ASSERT_TRUE(end);
    EXPECT_STREQ(EventName(end->event), EventName(mci::Event::EndOfMedia));
    EXPECT_EQ(rig.device->Opens(), 2);
    EXPECT_EQ(rig.device->Captured(), ts::DecodeWithMpg123(mp3).samples);
}

// SDL's disk driver treats a failed write as the device being unplugged.
TEST(SdlOutput, WriteFailureIsALostDevice)
{
    ts::TempDir dir;
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv noServer("PULSE_SERVER", kNoSoundServer);
    ScopedEnv file("SDL_DISKAUDIOFILE", "/dev/full");
    RecordingSink events;
    mci::Player player(&events);
    player.Open(ts::MakeMp3(dir.path(), "a.mp3", kTone).string());
    player.Play();
    const auto event = events.Next();
    ASSERT_TRUE(event);
    EXPECT_STREQ(EventName(event->event), EventName(mci::Event::OutputLost));
    EXPECT_EQ(player.CurrentMode(), mci::Mode::Stopped);
    EXPECT_LT(player.PositionMs(), 2000);
}

// With no usable driver Play is reported to fail; once one is there, the next Play finds it.
TEST(SdlOutput, NoDriverIsReportedThenTheDummyDriverPlays)
{
    ts::TempDir dir;
    RecordingSink events;
    mci::Player player(&events);
    player.Open(ts::MakeMp3(dir.path(), "a.mp3", {440.0, 0.5, 44100, 2, 0.5}).string());
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        ExpectNoOutput(player, events);
    }
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    player.Play();
    const auto event = events.Next();
    ASSERT_TRUE(event);
    EXPECT_STREQ(EventName(event->event), EventName(mci::Event::EndOfMedia));
    EXPECT_EQ(player.PositionMs(), 500);
}

} // namespace

namespace {

// A device lost while paused is found out by the next Play, which opens a
// new one instead of starting on the dead one and reporting it lost; with
// none to be had, the player stops where it was paused.
TEST(Output, LostWhilePausedIsReplacedByPlay)
{
    ts::TempDir dir;
    const auto mp3 = ts::MakeMp3(dir.path(), "a.mp3", kTone);
    MemoryRig rig({.speed = 4.0});
    rig.player.Open(mp3.string());
    rig.player.Play();
    ASSERT_TRUE(WaitUntil([&] { return rig.player.PositionMs() > 300; }));
    rig.player.Pause();
    ASSERT_TRUE(WaitUntil([&] { return !rig.device->Taking(); })) << "the pause was not carried out";
    rig.device->Unplug();
    const auto paused_at = rig.player.PositionMs();
    ExpectNoOutput(rig.player, rig.events);
    EXPECT_EQ(rig.player.PositionMs(), paused_at) << "the failed Play moved the position";

    rig.device->Plug();
    rig.player.Play();
    const auto event = rig.events.Next();
    ASSERT_TRUE(event);
    EXPECT_STREQ(EventName(event->event), EventName(mci::Event::EndOfMedia));
    EXPECT_EQ(rig.device->Opens(), 2);
    EXPECT_EQ(rig.device->Captured(), ts::DecodeWithMpg123(mp3).samples);
}

} // namespace
