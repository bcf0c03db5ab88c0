// A file whose Info header claims hours of frames it does not hold, and whose
// frames change rate half-way, so libmpg123 resamples: a seek to a point it
// only claims would count its way there frame by frame on the playback
// thread, and Close, which waits for that thread, would freeze the window.

#include "mci/testing/MemoryOutput.h"
#include "tests/mplayer/PlayerWindow.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

using namespace mplayer_tests;
namespace ts = test_support;

namespace {

// Far beyond closing a file that seeks no further than its bytes (milliseconds),
// far below counting through the claimed frames (over ten seconds).
constexpr auto kPrompt = std::chrono::seconds(2);

// The header claims 2^32 - 1 frames, about 43 hours.
std::string MakeLyingMp3(const ts::TempDir& dir)
{
    const auto mp3 = ts::MakeRateChangingMp3(dir.path(), "two rates.mp3");
    return ts::WithClaimedFrameCount(mp3, dir.path(), "claims 43 hours.mp3", 0xFFFFFFFF).string();
}

// Milliseconds `run` took.
std::int64_t Timed(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST(MediaPlayerLyingHeader, TheLengthIsWhatTheBytesHoldAndPlayingEndsThere)
{
    ts::TempDir dir;
    PlayerWindow window;
    TMediaPlayer& player = window.Player();
    player.SetOutputs(std::make_unique<mci::MemoryOutputFactory>(
        std::make_shared<mci::MemoryDevice>(mci::MemoryDevice::Options{.speed = 0.0, .capture = false})));
    player.FileName = MakeLyingMp3(dir);
    player.Open();
    EXPECT_LT(player.Length(), 10'000) << "the header's claim was believed";
    player.Play();
    ASSERT_TRUE(test_support::SpinUntil([&] { return player.Mode() == mpStopped; })) << "playing never ended";
    EXPECT_NEAR(static_cast<double>(player.Length()), 2000.0, 200.0);
    EXPECT_EQ(player.Position(), player.Length());
}

TEST(MediaPlayerLyingHeader, CloseReturnsPromptlyDuringASeekToWhereTheHeaderSaysTheEndIs)
{
    struct Case {
        const char* before_close;
        std::function<void(TMediaPlayer&)> run;
    };
    const Case cases[] = {
        {"Next while playing",
         [](TMediaPlayer& p) {
             p.Play();
             p.Next();
         }},
        {"Next while stopped", [](TMediaPlayer& p) { p.Next(); }},
        {"Next, then Prev while playing",
         [](TMediaPlayer& p) {
             p.Play();
             p.Next();
             p.Play();
             p.Previous();
         }},
        // A second double-click on the file: Open closes it and opens it again.
        {"Next, then Open again",
         [](TMediaPlayer& p) {
             p.Play();
             p.Next();
             p.Open();
             p.Play();
             p.Next();
         }},
    };
    ts::TempDir dir;
    const std::string lying = MakeLyingMp3(dir);
    for (const Case& c : cases) {
        Reports().clear();
        PlayerWindow window;
        TMediaPlayer& player = window.Player();
        player.SetOutputs(std::make_unique<mci::MemoryOutputFactory>(
            std::make_shared<mci::MemoryDevice>(mci::MemoryDevice::Options{.speed = 1.0, .capture = false})));
        player.FileName = lying;
        player.Open();
        const std::int64_t before = Timed([&] { c.run(player); });
        // Time for the playback thread to take the seek up, so Close comes in the middle of it.
        test_support::SpinFor(milliseconds(100));
        const std::int64_t closing = Timed([&] { player.Close(); });
        EXPECT_LT(closing + before, std::chrono::milliseconds(kPrompt).count())
            << c.before_close << ": the commands took " << before << " ms and Close " << closing << " ms";
        EXPECT_EQ(player.Mode(), mpNotReady) << c.before_close;
        EXPECT_TRUE(Reports().empty()) << c.before_close << ": " << ::testing::PrintToString(Reports());
    }
}
