// Through a real sound server, each test once per server (SoundServerFixture.h):
// a private PulseAudio daemon, and a private PipeWire with its pulse server,
// each with a null sink, started and stopped by the test, and what its sink
// plays recorded at its monitor. The server comes before SDL; what it plays
// is the decoder's PCM, sample for sample; paused, the stream is corked,
// stopped, it is gone; and a server that goes away mid-play is a lost
// output, with Play working again once it is back.

#include <algorithm>
#include <regex>
#include <set>
#include <gtest/gtest.h>
#include <thread>

#include "tests/mci/PlayerHarness.h"
#include "tests/mci/SoundServerFixture.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ReferenceDecode.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TempDir.h"

namespace {

using namespace mci_test;
namespace ts = test_support;
using Samples = std::vector<std::int16_t>;

// The sink's monitor misses what the null sink had already rendered ahead
// when the stream joined (its latency, a few ms): from there on, what it
// plays is the decoder's PCM, sample for sample, and then silence.
TEST_P(SoundServer, ComesBeforeSdlAndPlaysTheDecodersPcmSampleForSample)
{
    const auto mp3 = ts::MakeMp3(dir_.path(), "tone.mp3", {440.0, 1.0, 44100, 2, 0.5});
    const Samples reference = WithoutLeadingSilence(ts::DecodeWithMpg123(mp3).samples);
    ts::MonitorRecording recording(server_, dir_ / "monitor.raw");
    player_.Open(mp3.string());
    player_.Play();
    const auto end = events_.Next();
    ASSERT_TRUE(end && end->event == mci::Event::EndOfMedia) << (end ? end->message : "no event in time");
    const Samples heard = WithoutLeadingSilence(recording.Stop());

    constexpr std::size_t kJoinedLate = 2 * 44100 * 30 / 1000; // 30 ms
    const auto start = std::search(reference.begin(), reference.begin() + kJoinedLate, heard.begin(),
                                   heard.begin() + std::min<std::size_t>(heard.size(), 64));
    ASSERT_NE(start, reference.begin() + kJoinedLate) << "the sound heard is not the file's start";
    const auto rest = static_cast<std::size_t>(reference.end() - start);
    ASSERT_GE(heard.size(), rest) << "the sink played less than the file holds";
    const auto mismatch = std::mismatch(start, reference.end(), heard.begin());
    EXPECT_EQ(mismatch.first, reference.end())
        << "first difference at sample " << (mismatch.first - reference.begin()) << " of " << reference.size();
    EXPECT_TRUE(std::all_of(heard.begin() + static_cast<long>(rest), heard.end(), [](std::int16_t s) {
        return s == 0;
    })) << "sound after the end of the file";
    EXPECT_FALSE(std::filesystem::exists(dir_ / "sdl.raw")) << "SDL was opened although a server answers";
}

TEST_P(SoundServer, PausedTheStreamIsCorkedAndStoppedItIsGone)
{
    player_.Open(ts::MakeMp3(dir_.path(), "tone.mp3", {440.0, 3.0, 44100, 2, 0.5}).string());
    WaitForStreams({});
    player_.Play();
    WaitForStreams({"live"});
    player_.Pause();
    WaitForStreams({"corked"});
    player_.Resume();
    WaitForStreams({"live"});
    player_.Stop();
    WaitForStreams({});
    player_.Play();
    WaitForStreams({"live"});
    const auto end = events_.Next();
    ASSERT_TRUE(end && end->event == mci::Event::EndOfMedia) << (end ? end->message : "no event in time");
    WaitForStreams({});
}

// What the server had taken but not played when the pause came is played
// after it: the two stretches heard add up to the file, less what the
// monitor missed at each start (see above), within 50 ms in all.
TEST_P(SoundServer, AResumedPauseLosesAndRepeatsNothing)
{
    const auto mp3 = ts::MakeMp3(dir_.path(), "tone.mp3", {440.0, 2.0, 44100, 2, 0.5});
    const Samples reference = WithoutLeadingSilence(ts::DecodeWithMpg123(mp3).samples);
    ts::MonitorRecording recording(server_, dir_ / "monitor.raw");
    player_.Open(mp3.string());
    player_.Play();
    std::this_thread::sleep_for(600ms);
    player_.Pause();
    std::this_thread::sleep_for(300ms);
    player_.Resume();
    const auto end = events_.Next();
    ASSERT_TRUE(end && end->event == mci::Event::EndOfMedia) << (end ? end->message : "no event in time");
    const auto spans = Spans(recording.Stop());

    ASSERT_EQ(spans.size(), 2u) << "stretches of sound heard";
    const auto heard = static_cast<long>(spans[0].size() + spans[1].size());
    const auto expected = static_cast<long>(reference.size());
    EXPECT_NEAR(heard, expected, 2 * 44100 * 50 / 1000) << "heard " << heard / 2 << " frames of " << expected / 2;
}

// The stream's volume is its sink input's, as the mixer shows it; one set in
// the mixer is reported, read back, and given to the next stream.
TEST_P(SoundServer, TheVolumeIsTheStreamsOwnBothWays)
{
    // The percentages of every channel's volume, as pactl lists the stream.
    const auto percents = [&] {
        const std::string listing = server_.AskPactl("list sink-inputs");
        const auto line = listing.find("\tVolume:");
        std::set<std::string> found;
        if (line == std::string::npos)
            return found;
        const std::string volume = listing.substr(line, listing.find('\n', line) - line);
        const std::regex percent("([0-9]+)%");
        for (auto it = std::sregex_iterator(volume.begin(), volume.end(), percent); it != std::sregex_iterator(); ++it)
            found.insert((*it)[1]);
        return found;
    };
    const auto at = [&](const char* percent) {
        return WaitUntil({[&] { return percents() == std::set<std::string>{percent}; },
                          [&] { return ::testing::PrintToString(percents()); }, 5s});
    };
    player_.SetVolume(0.5);
    player_.Open(ts::MakeMp3(dir_.path(), "tone.mp3", {440.0, 3.0, 44100, 2, 0.5}).string());
    player_.Play();
    WaitForStreams({"live"});
    EXPECT_TRUE(at("50")) << "the stream did not open at the volume set before";

    const std::string streams = server_.AskPactl("list short sink-inputs");
    const std::string index = streams.substr(0, streams.find('\t'));
    server_.AskPactl("set-sink-input-volume " + index + " 30%");
    const auto told = events_.Next(5s);
    ASSERT_TRUE(told) << "the mixer's change was not reported";
    EXPECT_STREQ(EventName(told->event), EventName(mci::Event::VolumeChanged));
    EXPECT_NEAR(player_.Volume(), 0.3, 0.001);

    player_.Stop();
    WaitForStreams({});
    player_.Play();
    WaitForStreams({"live"});
    EXPECT_TRUE(at("30")) << "the next stream forgot the mixer's volume";
    EXPECT_EQ(events_.Next(300ms), std::nullopt) << "a volume of our own setting came back as the mixer's";
}

TEST_P(SoundServer, LostMidPlayStopsPlaybackAndPlayWorksOnceItIsBack)
{
    ScopedEnv no_sdl("SDL_AUDIODRIVER", "no-such-driver");
    player_.Open(ts::MakeMp3(dir_.path(), "a.mp3", {440.0, 3.0, 44100, 2, 0.5}).string());
    player_.Play();
    ASSERT_TRUE(WaitUntil([&] { return player_.PositionMs() > 100; })) << "the server takes no sound";

    server_.Stop();
    const auto lost = events_.Next();
    ASSERT_TRUE(lost);
    EXPECT_STREQ(EventName(lost->event), EventName(mci::Event::OutputLost));
    EXPECT_EQ(events_.Next(300ms), std::nullopt) << "more than one report";
    EXPECT_EQ(player_.CurrentMode(), mci::Mode::Stopped);
    player_.Play();
    const auto none = events_.Next();
    ASSERT_TRUE(none) << "Play with the server gone was not reported";
    EXPECT_STREQ(EventName(none->event), EventName(mci::Event::NoOutput));

    ASSERT_TRUE(server_.Start()) << server_.Log();
    player_.Play();
    EXPECT_EQ(player_.CurrentMode(), mci::Mode::Playing);
    const auto end = events_.Next();
    ASSERT_TRUE(end);
    EXPECT_STREQ(EventName(end->event), EventName(mci::Event::EndOfMedia));
    EXPECT_EQ(player_.PositionMs(), 3000);
}

TOLVAR_ON_EVERY_SOUND_SERVER(SoundServer);

} // namespace
