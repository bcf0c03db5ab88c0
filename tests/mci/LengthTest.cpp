// The length comes from the Xing/LAME header when there is one and the
// file's bytes can hold what it counts, with no scan; otherwise a scan counts
// the frames in the background.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <limits>
#include <vector>

#include "mci/decoders/OpenMedia.h"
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
    EXPECT_TRUE(media.decoder->StreamLength().exact);
    EXPECT_EQ(media.decoder->StreamLength().frames, 88200);

    MemoryRig rig;
    rig.player.Open(mp3.string());
    EXPECT_EQ(rig.player.LengthMs(), 2000);
}

TEST(Length, WithoutHeaderIsCountedByAScan)
{
    ts::TempDir dir;
    const auto mp3 = ts::MakeMp3(dir.path(), "vbr.mp3", kTone, {.vbr = true, .info_header = false});
    const auto reference = ts::DecodeWithMpg123(mp3);
    const auto media = mci::OpenMedia(mp3.string());
    EXPECT_FALSE(media.decoder->StreamLength().exact);
    EXPECT_EQ(media.decoder->ScanLength({}), static_cast<std::int64_t>(reference.frames()));

    MemoryRig rig;
    rig.player.Open(mp3.string());
    EXPECT_TRUE(WaitUntil([&] { return rig.player.LengthMs() == Ms(reference.frames(), reference.rate); }))
        << rig.player.LengthMs() << " ms, the frames give " << Ms(reference.frames(), reference.rate);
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
    ASSERT_TRUE(media.decoder->StreamLength().exact);
    EXPECT_EQ(media.decoder->StreamLength().frames, media.decoder->ScanLength({})) << "the header counts every frame";
    EXPECT_NEAR(static_cast<double>(media.decoder->StreamLength().frames) / 44100.0, 300.0, 300.0 * 0.01);
}

TEST(Length, OfLongFileWithoutHeaderArrivesWhileTheFileIsOpen)
{
    ts::TempDir dir;
    const auto long_mp3 = ts::MakeLongMp3(dir.path(), "long.mp3", 10.0, {440.0, 5.0, 44100, 2, 0.5});
    const auto headerless = WithoutHeaderFrame(long_mp3, dir);
    const auto counted = mci::OpenMedia(headerless.string()).decoder->ScanLength({});
    ASSERT_TRUE(counted);

    MemoryRig rig;
    rig.player.Open(headerless.string());
    EXPECT_EQ(rig.player.CurrentMode(), mci::Mode::Stopped);
    EXPECT_TRUE(WaitUntil([&] { return rig.player.LengthMs() == *counted * 1000 / 44100; }));
    // Closing in the middle of a scan ends it: opening again right away and closing must not hang.
    rig.player.Open(headerless.string());
    rig.player.Close();
    EXPECT_EQ(rig.player.LengthMs(), 0);
}

// libsndfile finds no end in an Ogg Opus stream cut short and says its length
// is unknown: that is a guess, not a count, until a scan has decoded it all.
TEST(Length, OfAnOpusStreamCutShortIsCountedByAScan)
{
    ts::TempDir dir;
    const auto opus =
        ts::MakeSoundFile(dir.path(), "tone.opus", {440.0, 3.0, 48000, 1, 0.5}, ts::SoundFileKind::OggOpus);
    const auto cut = ts::MakeCutShort(opus, dir.path(), "cut.opus", 0.5);
    auto media = mci::OpenMedia(cut.string());
    ASSERT_FALSE(media.decoder->StreamLength().exact);
    EXPECT_LT(media.decoder->StreamLength().frames, 3 * 48000) << "a guess far beyond what the bytes hold";

    std::vector<std::int16_t> block(4096);
    std::int64_t decoded = 0;
    while (const std::size_t got = media.decoder->Read(block))
        decoded += static_cast<std::int64_t>(got);
    ASSERT_GT(decoded, 0);
    EXPECT_EQ(media.decoder->ScanLength({}), decoded);
    media.decoder->Seek(media.decoder->StreamLength().frames - 1);
    EXPECT_EQ(media.decoder->Read(block), 0u);

    MemoryRig rig;
    rig.player.Open(cut.string());
    EXPECT_TRUE(WaitUntil([&] { return rig.player.LengthMs() == Ms(static_cast<std::size_t>(decoded), 48000); }))
        << rig.player.LengthMs() << " ms, the stream decodes to " << Ms(static_cast<std::size_t>(decoded), 48000);
}

// A file cut short after it was opened holds fewer frames than the scan would
// count: the scan gives no count rather than a short one taken for the length.
TEST(Length, OfAFileCutWhileOpenIsNotCounted)
{
    ts::TempDir dir;
    const auto flac = ts::MakeSoundFile(dir.path(), "long.flac", {440.0, 10.0, 44100, 2, 0.5}, ts::SoundFileKind::Flac);
    const auto opus =
        ts::MakeSoundFile(dir.path(), "tone.opus", {440.0, 10.0, 48000, 1, 0.5}, ts::SoundFileKind::OggOpus);
    const std::vector<std::pair<std::string, std::filesystem::path>> cases = {
        {"a FLAC without its length", ts::MakeFlacWithoutLength(flac, dir.path(), "lengthless.flac")},
        {"an Ogg Opus stream cut short", ts::MakeCutShort(opus, dir.path(), "cut.opus", 0.9)},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        const auto media = mci::OpenMedia(path.string());
        ASSERT_FALSE(media.decoder->StreamLength().exact) << "nothing for a scan to count";
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        std::optional<std::int64_t> counted;
        try {
            counted = media.decoder->ScanLength({});
        } catch (const mci::DecodeError&) {
            // As good as no count: the player keeps its estimate either way.
        }
        EXPECT_EQ(counted, std::nullopt) << "counted " << counted.value_or(0) << " frames of a file cut short";
    }
}

// A FLAC that gives no sample count has length 0 until its scan ends, so
// Next and Prev meanwhile both land on 0. Once the length arrives, Prev's
// start is still the start and Next's end is the new end.
TEST(Length, PositionsTakenBeforeTheScanEndsStayWhereTheyWereAsked)
{
    ts::TempDir dir;
    const auto flac = ts::MakeSoundFile(dir.path(), "long.flac", {440.0, 60.0, 44100, 2, 0.5}, ts::SoundFileKind::Flac);
    const auto lengthless = ts::MakeFlacWithoutLength(flac, dir.path(), "lengthless.flac");
    for (const bool to_end : {false, true}) {
        SCOPED_TRACE(to_end ? "Next" : "Next, then Prev");
        MemoryRig rig;
        rig.player.Open(lengthless.string());
        rig.player.SeekToEnd();
        if (!to_end)
            rig.player.SeekToStart();
        ASSERT_EQ(rig.player.LengthMs(), 0) << "the scan ended before the position could be taken";
        ASSERT_TRUE(WaitUntil([&] { return rig.player.LengthMs() > 0; }));
        EXPECT_EQ(rig.player.PositionMs(), to_end ? rig.player.LengthMs() : 0);
    }
}

// A length still being counted is no bound: Prev while playing plays on from
// the start, and the position is not held to the estimate.
TEST(Length, StillBeingCountedBoundsNothing)
{
    ts::TempDir dir;
    const auto flac = ts::MakeSoundFile(dir.path(), "long.flac", {440.0, 60.0, 44100, 2, 0.5}, ts::SoundFileKind::Flac);
    const auto lengthless = ts::MakeFlacWithoutLength(flac, dir.path(), "lengthless.flac");
    MemoryRig rig({.speed = 4.0});
    rig.player.Open(lengthless.string());
    rig.player.Play();
    rig.player.SeekToStart();
    ASSERT_EQ(rig.player.LengthMs(), 0) << "the scan ended before Prev could be pressed";
    EXPECT_EQ(rig.player.CurrentMode(), mci::Mode::Playing) << "Prev took the unknown length for the end";
    EXPECT_TRUE(WaitUntil([&] { return rig.player.PositionMs() > 200; })) << "stuck at " << rig.player.PositionMs();
    EXPECT_EQ(rig.player.CurrentMode(), mci::Mode::Playing);
    EXPECT_EQ(rig.events.count(), 0u) << "finished because of a length nobody knew";
}

TEST(Length, AHeaderCountTheBytesCannotHoldIsNotBelieved)
{
    ts::TempDir dir;
    ts::Mp3Encoding vbr;
    vbr.vbr = true;
    const auto honest = ts::MakeMp3(dir.path(), "honest.mp3", kTone, vbr);
    const auto counted = mci::OpenMedia(honest.string()).decoder->ScanLength({});
    ASSERT_TRUE(counted);
    // About 8 hours and about 34 days of 44.1 kHz frames, in a file of two seconds.
    for (const std::uint32_t claim : {0x00100000u, 0xFFFFFFFFu}) {
        const auto lying = ts::WithClaimedFrameCount(honest, dir.path(), "lying.mp3", claim);
        const auto media = mci::OpenMedia(lying.string());
        EXPECT_FALSE(media.decoder->StreamLength().exact) << claim;
        EXPECT_LT(media.decoder->StreamLength().frames, 2 * *counted) << claim << ": the estimate took the claim";
        // libmpg123 drops the encoder's delay and padding once the header's count proves false.
        const auto scanned = media.decoder->ScanLength({});
        ASSERT_TRUE(scanned) << claim;
        EXPECT_NEAR(static_cast<double>(*scanned), static_cast<double>(*counted), 2 * 1152.0)
            << claim << ": the scan counts what is there";
    }
}

TEST(Length, ASeekPastWhatTheBytesCanHoldEndsPromptlyAtTheEnd)
{
    ts::TempDir dir;
    // Resampled frames: libmpg123 counts its way to a target one frame at a time.
    const auto mp3 = ts::MakeRateChangingMp3(dir.path(), "two rates.mp3");
    const auto lying = ts::WithClaimedFrameCount(mp3, dir.path(), "lying.mp3", 0xFFFFFFFF);
    for (const std::int64_t target : {std::int64_t{4'000'000'000}, std::numeric_limits<std::int64_t>::max()}) {
        auto media = mci::OpenMedia(lying.string());
        auto seek = std::async(std::launch::async, [&] {
            media.decoder->Seek(target);
            std::vector<std::int16_t> block(1024);
            return media.decoder->Read(block);
        });
        ASSERT_EQ(seek.wait_for(std::chrono::seconds(2)), std::future_status::ready)
            << "a seek to frame " << target << " still runs after 2 s";
        EXPECT_EQ(seek.get(), 0u) << target << ": past the end, nothing is left to read";
    }
}

} // namespace
