// No output, a lost output, and outputs that come back.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// Reads what SDL's disk driver writes to a named pipe, across every time the
// device is closed and opened again (a file would be truncated each time).
class PipeReader {
public:
    explicit PipeReader(std::filesystem::path pipe) : pipe_(std::move(pipe))
    {
        if (::mkfifo(pipe_.c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the pipe " + pipe_.string());
        reader_ = std::thread([this] { Read(); });
    }
    ~PipeReader() { Stop(); }

    // Everything written so far, once the writer has let go of the pipe.
    std::vector<std::int16_t> Stop()
    {
        if (reader_.joinable()) {
            stop_.store(true);
            // Opened for both, so a reader waiting for a writer is let go.
            const int unblock = ::open(pipe_.c_str(), O_RDWR | O_NONBLOCK);
            ::close(unblock);
            reader_.join();
        }
        std::vector<std::int16_t> samples(bytes_.size() / 2);
        std::memcpy(samples.data(), bytes_.data(), samples.size() * 2);
        return samples;
    }

private:
    void Read()
    {
        while (!stop_.load()) {
            const int fd = ::open(pipe_.c_str(), O_RDONLY);
            char buffer[65536];
            for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
                bytes_.insert(bytes_.end(), buffer, buffer + got);
            if (fd >= 0)
                ::close(fd);
        }
    }

    std::filesystem::path pipe_;
    std::atomic<bool> stop_{false};
    std::vector<char> bytes_;
    std::thread reader_;
};

// Closed while paused and opened again on resume, SDL's device skips nothing
// it was given: playing goes on from what was heard, at most a device buffer
// (1024 frames) heard twice.
TEST(SdlOutput, APauseLosesNothing)
{
    ts::TempDir dir;
    const auto mp3 = ts::MakeMp3(dir.path(), "a.mp3", kTone);
    std::vector<std::int16_t> heard;
    {
        PipeReader pipe(dir / "sdl.pipe");
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv noServer("PULSE_SERVER", kNoSoundServer);
        ScopedEnv file("SDL_DISKAUDIOFILE", (dir / "sdl.pipe").string());
        RecordingSink events;
        mci::Player player(&events);
        player.Open(mp3.string());
        player.Play();
        ASSERT_TRUE(WaitUntil([&] { return player.PositionMs() > 700; }));
        player.Pause();
        std::this_thread::sleep_for(200ms);
        player.Resume();
        const auto end = events.Next();
        ASSERT_TRUE(end && end->event == mci::Event::EndOfMedia) << (end ? end->message : "no event in time");
        player.Close();
        heard = pipe.Stop();
    }
    // Silence (the device's own, before and after) left out: the sine has no long run of zeros.
    std::vector<std::int16_t> sound;
    for (std::size_t i = 0; i < heard.size();) {
        std::size_t zeros = 0;
        while (i + zeros < heard.size() && heard[i + zeros] == 0)
            ++zeros;
        if (zeros < 64)
            sound.insert(sound.end(), heard.begin() + static_cast<long>(i),
                         heard.begin() + static_cast<long>(i + zeros));
        i += zeros;
        if (i < heard.size())
            sound.push_back(heard[i++]);
    }
    const auto reference = ts::DecodeWithMpg123(mp3).samples;
    const auto split = std::mismatch(sound.begin(), sound.end(), reference.begin(), reference.end());
    if (split.first == sound.end()) {
        EXPECT_EQ(sound.size(), reference.size()) << "heard once through, but not the whole file";
        return;
    }
    const auto paused_at = split.first - sound.begin();
    // Where the sound after the pause starts in the file.
    const auto again = std::search(reference.begin(), reference.end(), split.first, split.first + 64);
    ASSERT_NE(again, reference.end()) << "after the pause, sound that is not the file's";
    const auto resumed_at = again - reference.begin();
    EXPECT_LE(resumed_at, paused_at) << (resumed_at - paused_at) / 2 << " frames skipped";
    EXPECT_LE(paused_at - resumed_at, 2 * 1024) << (paused_at - resumed_at) / 2 << " frames heard twice";
    EXPECT_TRUE(std::equal(again, reference.end(), split.first, sound.end())) << "the rest is not the file's";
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
