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

void ExpectNoOutput(mci::Player& player)
{
    try {
        player.Play();
        ADD_FAILURE() << "played without an output";
    } catch (const mci::Error& e) {
        EXPECT_EQ(e.Kind(), mci::ErrorKind::NoOutput);
        EXPECT_EQ(e.Path(), "") << "about no file";
        EXPECT_NE(std::string(e.what()).find("No audio output available"), std::string::npos) << e.what();
    }
}

TEST(Output, NoneAvailableFailsPlayThenPlayWorksWhenItIsBack)
{
    ts::TempDir dir;
    const auto mp3 = ts::MakeMp3(dir.path(), "a.mp3", kTone);
    MemoryRig rig;
    rig.player.Open(mp3.string());
    rig.device->Unplug();
    ExpectNoOutput(rig.player);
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

    ExpectNoOutput(rig.player);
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

// With no usable driver Play fails; once one is there, the next Play finds it.
TEST(SdlOutput, NoDriverFailsPlayThenTheDummyDriverPlays)
{
    ts::TempDir dir;
    RecordingSink events;
    mci::Player player(&events);
    player.Open(ts::MakeMp3(dir.path(), "a.mp3", {440.0, 0.5, 44100, 2, 0.5}).string());
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        ExpectNoOutput(player);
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
// new one instead of starting on the dead one and reporting it lost.
TEST(Output, LostWhilePausedIsReplacedByPlay)
{
    ts::TempDir dir;
    const auto mp3 = ts::MakeMp3(dir.path(), "a.mp3", kTone);
    MemoryRig rig({.speed = 4.0});
    rig.player.Open(mp3.string());
    rig.player.Play();
    ASSERT_TRUE(WaitUntil([&] { return rig.player.PositionMs() > 300; }));
    rig.player.Pause();
    rig.device->Unplug();
    ExpectNoOutput(rig.player);
    EXPECT_EQ(rig.player.CurrentMode(), mci::Mode::Paused);

    rig.device->Plug();
    rig.player.Play();
    const auto event = rig.events.Next();
    ASSERT_TRUE(event);
    EXPECT_STREQ(EventName(event->event), EventName(mci::Event::EndOfMedia));
    EXPECT_EQ(rig.device->Opens(), 2);
    EXPECT_EQ(rig.device->Captured(), ts::DecodeWithMpg123(mp3).samples);
}

} // namespace
