// At the edges of playing through a real sound server, on each kind of
// server: a tail shorter than the server's start threshold is heard, the
// position is what has been heard, a server that stops answering holds up no
// command and is reported once, and one that refuses the stream is reported
// at once.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "tests/mci/SoundServerFixture.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ReferenceDecode.h"

namespace {

using namespace mci_test;
namespace ts = test_support;
using Clock = std::chrono::steady_clock;

std::int64_t MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Stereo 44.1 kHz samples in milliseconds.
std::int64_t SamplesMs(std::size_t samples) { return static_cast<std::int64_t>(samples) / 2 * 1000 / 44100; }

class ServerEdges : public SoundServer {};

struct Tail {
    const char* name;
    double file_seconds;
    std::int64_t from_ms;
};

// Less than the server's start threshold (a quarter second) is all there is to play.
TEST_P(ServerEdges, AShortTailIsHeardWhole)
{
    const Tail tails[] = {
        {"a file of 0.15 s", 0.15, 0},
        {"Play 0.2 s before the end", 2.0, 1800},
    };
    for (const Tail& tail : tails) {
        SCOPED_TRACE(tail.name);
        const auto mp3 = ts::MakeMp3(dir_.path(), "tail.mp3", {440.0, tail.file_seconds, 44100, 2, 0.5});
        const Samples decoded = ts::DecodeWithMpg123(mp3).samples;
        const Samples rest(decoded.begin() + tail.from_ms * 44100 / 1000 * 2, decoded.end());
        ts::MonitorRecording recording(server_, dir_ / "monitor.raw");
        player_.Open(mp3.string());
        player_.Seek(tail.from_ms);
        player_.Play();
        const auto end = events_.Next();
        ASSERT_TRUE(end && end->event == mci::Event::EndOfMedia) << (end ? end->message : "no event in time");
        const auto spans = Spans(recording.Stop());
        ASSERT_EQ(spans.size(), 1u) << "stretches of sound heard";
        const Samples& heard = spans[0];
        ASSERT_GE(heard.size(), 64u);
        // The monitor misses what the sink had rendered when the stream joined
        // (PipeWire: up to two of its 1024-frame cycles); the end is heard whole.
        const auto from = std::search(rest.begin(), rest.end(), heard.begin(), heard.begin() + 64);
        ASSERT_NE(from, rest.end()) << "what was heard is not the file's tail";
        const auto missed = static_cast<std::size_t>(from - rest.begin());
        EXPECT_LE(SamplesMs(missed), 50) << "the start of the tail was not heard";
        EXPECT_GE(SamplesMs(missed + heard.size()), SamplesMs(rest.size()) - 5)
            << "heard " << SamplesMs(heard.size()) << " ms from " << SamplesMs(missed) << " ms of a tail of "
            << SamplesMs(rest.size()) << " ms";
    }
}

// Read as a desktop's player controls read it: the position never runs ahead
// of the time sound has had to be heard (within what the server's own timing
// is off by, tens of milliseconds), rises in small steps, never goes back,
// stands still while paused, and is the length once the sound ends.
TEST_P(ServerEdges, ThePositionIsWhatHasBeenHeard)
{
    const auto mp3 = ts::MakeMp3(dir_.path(), "tone.mp3", {440.0, 2.0, 44100, 2, 0.5});
    player_.Open(mp3.string());
    const auto played = Clock::now();
    player_.Play();
    std::int64_t last = 0;
    std::int64_t last_read = 0;
    while (player_.CurrentMode() == mci::Mode::Playing && MsSince(played) < 10'000) {
        const std::int64_t position = player_.PositionMs();
        const std::int64_t read = MsSince(played);
        ASSERT_LE(position, read + 100) << "ahead of what can have been heard";
        ASSERT_GE(position, last) << "went back at " << read << " ms";
        ASSERT_LE(position - last, read - last_read + 50) << "a step at " << read << " ms";
        last = position;
        last_read = read;
        std::this_thread::sleep_for(5ms);
    }
    const auto end = events_.Next();
    ASSERT_TRUE(end && end->event == mci::Event::EndOfMedia) << (end ? end->message : "no event in time");
    EXPECT_GE(MsSince(played), player_.LengthMs()) << "ended before the sound can have been heard";
    EXPECT_EQ(player_.PositionMs(), player_.LengthMs());

    player_.SeekToStart();
    const auto resumed = Clock::now();
    player_.Play();
    std::this_thread::sleep_for(500ms);
    player_.Pause();
    const std::int64_t paused = player_.PositionMs();
    EXPECT_LE(paused, MsSince(resumed) + 100) << "ahead of what can have been heard";
    // Once the server has said where the sound stopped (PipeWire plays out up
    // to a cycle it has begun), the position stands there.
    std::this_thread::sleep_for(200ms);
    const std::int64_t stopped = player_.PositionMs();
    EXPECT_NEAR(stopped, paused, 50) << "where the sound stopped";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(player_.PositionMs(), stopped) << "moved while paused";
}

// Frozen, the server answers nothing; every command still returns at once,
// the loss is reported once, and Play works once the server answers again.
TEST_P(ServerEdges, AServerThatStopsAnsweringHoldsUpNoCommand)
{
    player_.Open(ts::MakeMp3(dir_.path(), "tone.mp3", {440.0, 5.0, 44100, 2, 0.5}).string());
    player_.Play();
    ASSERT_TRUE(WaitUntil([&] { return player_.PositionMs() > 300; })) << "the server plays nothing";
    server_.Freeze();
    std::int64_t longest = 0;
    for (const auto& command :
         std::vector<std::function<void()>>{[&] { player_.Pause(); }, [&] { player_.PositionMs(); },
                                            [&] { player_.Resume(); }, [&] { player_.PositionMs(); }}) {
        const auto start = Clock::now();
        command();
        longest = std::max(longest, MsSince(start));
    }
    EXPECT_LT(longest, 250) << "a command waited on the frozen server";
    const auto lost = events_.Next();
    ASSERT_TRUE(lost) << "the silent server was never reported";
    EXPECT_STREQ(EventName(lost->event), EventName(mci::Event::OutputLost));
    EXPECT_NE(lost->message.find("stopped answering"), std::string::npos) << lost->message;
    EXPECT_EQ(player_.CurrentMode(), mci::Mode::Stopped);
    EXPECT_EQ(events_.Next(1s), std::nullopt) << "reported more than once";

    server_.Thaw();
    const std::int64_t held = player_.PositionMs();
    player_.Play();
    EXPECT_TRUE(WaitUntil([&] { return player_.PositionMs() > held + 300; }))
        << "Play does not play once the server answers again; at " << player_.PositionMs() << " ms";
    EXPECT_EQ(events_.Next(100ms), std::nullopt);
}

// Frozen before the stream is made: a Play waits on the server on the
// playback thread, and closing the file, opening another and ending the
// player each give up on it at once. SDL, which would reach the same
// server, is never tried, and once the server answers Play goes to it.
TEST_P(ServerEdges, AFrozenServerHoldsUpNoCloseOpenOrEnd)
{
    const auto a = ts::MakeMp3(dir_.path(), "a.mp3", {440.0, 3.0, 44100, 2, 0.5});
    const auto b = ts::MakeMp3(dir_.path(), "b.mp3", {660.0, 3.0, 44100, 2, 0.5});
    server_.Freeze();
    const auto timed = [](const std::function<void()>& command) {
        const auto start = Clock::now();
        command();
        return MsSince(start);
    };
    const auto playing = [&](mci::Player& player, const std::filesystem::path& file) {
        player.Open(file.string());
        player.Play();
        std::this_thread::sleep_for(300ms);
    };
    playing(player_, a);
    EXPECT_LT(timed([&] { player_.Close(); }), 250) << "Close waited on the frozen server";
    playing(player_, a);
    EXPECT_LT(timed([&] { player_.Open(b.string()); }), 250) << "Open of another file waited on the frozen server";
    {
        auto other = std::make_unique<mci::Player>(&events_);
        playing(*other, a);
        EXPECT_LT(timed([&] { other.reset(); }), 250) << "the end of a player waited on the frozen server";
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "sdl.raw")) << "SDL was tried while the server did not answer";

    server_.Thaw();
    player_.Play();
    WaitForStreams({"live"});
    EXPECT_FALSE(std::filesystem::exists(dir_ / "sdl.raw")) << "SDL was opened although the server answers";
}

TOLVAR_ON_EVERY_SOUND_SERVER(ServerEdges);

// A PulseAudio server with no sink refuses every playback stream: that is
// told at once, not after the time a server that does not answer is given.
TEST(RefusedStream, IsReportedAtOnce)
{
    ts::TempDir dir;
    ts::PrivateSoundServer server(dir / "server", {ts::ServerKind::PulseAudio, false});
    ASSERT_TRUE(server.Start()) << server.Log();
    ScopedEnv address("PULSE_SERVER", server.address());
    ScopedEnv no_sdl("SDL_AUDIODRIVER", "no-such-driver");
    RecordingSink events;
    mci::Player player(&events);
    player.Open(ts::MakeMp3(dir.path(), "tone.mp3", {440.0, 1.0, 44100, 2, 0.5}).string());
    const auto played = Clock::now();
    player.Play();
    const auto refused = events.Next();
    ASSERT_TRUE(refused) << "the refusal was never reported";
    EXPECT_LT(MsSince(played), 1000) << "reported only after the server's patience ran out";
    EXPECT_STREQ(EventName(refused->event), EventName(mci::Event::NoOutput));
    EXPECT_NE(refused->message.find("refused"), std::string::npos) << refused->message;
    EXPECT_EQ(player.CurrentMode(), mci::Mode::Stopped);
}

} // namespace
