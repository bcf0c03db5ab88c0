// The length comes from the Xing/LAME header when there is one, with no
// scan; without one a scan counts the frames in the background.

#include <gtest/gtest.h>

#include "mci/probe/DeviceChooser.h"
#include "tests/mci/PlayerHarness.h"
#include "tests/support/Fixtures.h"
#include "tests/support/MpegFrames.h"
#include "tests/support/ReferenceDecode.h"
#include "tests/support/TempDir.h"

namespace {

using namespace mci_test;
namespace ts = test_support;

const ts::ToneShape kTone{440.0, 2.0, 44100, 2, 0.5};

std::int64_t Ms(std::size_t frames, int rate) { return static_cast<std::int64_t>(frames) * 1000 / rate; }

// The same frames without their Xing/LAME header frame: nothing tells the length but the frames themselves.
std::filesystem::path WithoutHeaderFrame(const std::filesystem::path& mp3, const ts::TempDir& dir)
{
    const auto bytes = ts::ReadBytes(mp3);
    const auto frames = ts::FindMpegFrames(bytes);
    return ts::WriteBytes(dir.path(), "headerless.mp3",
                          {bytes.begin() + static_cast<long>(frames.at(1).offset), bytes.end()});
}

TEST(Length, OfVbrComesExactFromItsHeader)
{
    ts::TempDir dir;
    const auto mp3 = ts::MakeMp3(dir.path(), "vbr.mp3", kTone, {.vbr = true});
    const auto media = mci::OpenMedia(mp3.string());
    EXPECT_TRUE(media.decoder->length().exact);
    EXPECT_EQ(media.decoder->length().frames, 88200);

    mci::Player player(nullptr, std::make_unique<mci::MemoryOutputFactory>(std::make_shared<mci::MemoryDevice>()));
    player.Open(mp3.string());
    EXPECT_EQ(player.LengthMs(), 2000);
}

TEST(Length, WithoutHeaderIsCountedByAScan)
{
    ts::TempDir dir;
    const auto mp3 = ts::MakeMp3(dir.path(), "vbr.mp3", kTone, {.vbr = true, .info_header = false});
    const auto reference = ts::DecodeWithMpg123(mp3);
    const auto media = mci::OpenMedia(mp3.string());
    EXPECT_FALSE(media.decoder->length().exact);
    EXPECT_EQ(media.decoder->ScanLength({}), static_cast<std::int64_t>(reference.frames()));

    mci::Player player(nullptr, std::make_unique<mci::MemoryOutputFactory>(std::make_shared<mci::MemoryDevice>()));
    player.Open(mp3.string());
    EXPECT_TRUE(WaitUntil([&] { return player.LengthMs() == Ms(reference.frames(), reference.rate); }))
        << player.LengthMs() << " ms, the frames give " << Ms(reference.frames(), reference.rate);
}

TEST(Length, ScanGivesUpWhenStopped)
{
    ts::TempDir dir;
    const auto mp3 = ts::MakeMp3(dir.path(), "cbr.mp3", kTone, {.info_header = false});
    const auto media = mci::OpenMedia(mp3.string());
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(media.decoder->ScanLength(stop.get_token()), std::nullopt);
}

TEST(Length, OfLongVbrFileNeedsNoScan)
{
    ts::TempDir dir;
    const auto mp3 = ts::MakeLongMp3(dir.path(), "long.mp3", 5.0, {440.0, 5.0, 44100, 2, 0.5});
    const auto media = mci::OpenMedia(mp3.string());
    ASSERT_TRUE(media.decoder->length().exact);
    EXPECT_EQ(media.decoder->length().frames, media.decoder->ScanLength({})) << "the header counts every frame";
    EXPECT_NEAR(static_cast<double>(media.decoder->length().frames) / 44100.0, 300.0, 300.0 * 0.01);
}

TEST(Length, OfLongFileWithoutHeaderArrivesWhileTheFileIsOpen)
{
    ts::TempDir dir;
    const auto long_mp3 = ts::MakeLongMp3(dir.path(), "long.mp3", 10.0, {440.0, 5.0, 44100, 2, 0.5});
    const auto headerless = WithoutHeaderFrame(long_mp3, dir);
    const auto counted = mci::OpenMedia(headerless.string()).decoder->ScanLength({});
    ASSERT_TRUE(counted);

    mci::Player player(nullptr, std::make_unique<mci::MemoryOutputFactory>(std::make_shared<mci::MemoryDevice>()));
    player.Open(headerless.string());
    EXPECT_EQ(player.GetMode(), mci::Mode::Stopped);
    EXPECT_TRUE(WaitUntil([&] { return player.LengthMs() == *counted * 1000 / 44100; }));
    // Closing in the middle of a scan ends it: opening again right away and closing must not hang.
    player.Open(headerless.string());
    player.Close();
    EXPECT_EQ(player.LengthMs(), 0);
}

} // namespace
