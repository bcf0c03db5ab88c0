// The length scan runs on a thread of its own while the playback thread reads
// and seeks the same decoder. The scan counts through a handle of its own, so
// it neither disturbs what plays nor is disturbed by the seeks, for every
// decoder; under ThreadSanitizer, anything the two sides share is a report.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <vector>

#include "mci/decoders/OpenMedia.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"

namespace {

namespace fs = std::filesystem;
namespace ts = test_support;

struct ScanCase {
    std::string name;
    std::function<fs::path(const fs::path& dir)> make;
};

const ts::ToneShape kTone{440.0, 3.0, 44100, 2, 0.5};

std::vector<ScanCase> Cases()
{
    return {
        {"FlacWithoutLength",
         [](const fs::path& dir) {
             const auto flac = ts::MakeSoundFile(dir, "tone.flac", kTone, ts::SoundFileKind::Flac);
             return ts::MakeFlacWithoutLength(flac, dir, "lengthless.flac");
         }},
        {"Mp3WithoutHeader",
         [](const fs::path& dir) { return ts::MakeMp3(dir, "headerless.mp3", kTone, {.info_header = false}); }},
        {"OpusCutShort",
         [](const fs::path& dir) {
             const auto opus =
                 ts::MakeSoundFile(dir, "tone.opus", {440.0, 3.0, 48000, 1, 0.5}, ts::SoundFileKind::OggOpus);
             return ts::MakeCutShort(opus, dir, "cut.opus", 0.5);
         }},
        {"OggVorbis",
         [](const fs::path& dir) { return ts::MakeSoundFile(dir, "tone.ogg", kTone, ts::SoundFileKind::OggVorbis); }},
        {"Wav", [](const fs::path& dir) { return ts::MakeSoundFile(dir, "tone.wav", kTone, ts::SoundFileKind::Wav); }},
    };
}

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

// Up to `frames` frames from where the decoder stands, fewer only at the end.
std::vector<std::int16_t> ReadFrames(mci::Decoder& decoder, std::size_t frames)
{
    const auto channels = static_cast<std::size_t>(decoder.PcmFormat().channels);
    std::vector<std::int16_t> pcm(frames * channels);
    std::size_t got = 0;
    while (got < frames) {
        const std::size_t n = decoder.Read(std::span(pcm).subspan(got * channels));
        if (n == 0)
            break;
        got += n;
    }
    pcm.resize(got * channels);
    return pcm;
}

// What the playback side does over and over while the scan runs: back to the
// start and play a little, then into the middle and play a little.
struct PlaybackRound {
    std::int64_t middle = 0;

    std::vector<std::int16_t> operator()(mci::Decoder& decoder) const
    {
        constexpr std::size_t kFrames = 2048;
        decoder.Seek(0);
        auto pcm = ReadFrames(decoder, kFrames);
        decoder.Seek(middle);
        const auto later = ReadFrames(decoder, kFrames);
        pcm.insert(pcm.end(), later.begin(), later.end());
        return pcm;
    }
};

class LengthScan : public testing::TestWithParam<ScanCase> {};

TEST_P(LengthScan, AndPlaybackSeeksShareNothing)
{
    ts::TempDir dir;
    const auto path = GetParam().make(dir.path()).string();
    // Each alone, on decoders of their own: what the scan counts and what a round plays.
    const auto counted = mci::OpenMedia(path).decoder->ScanLength({});
    ASSERT_TRUE(counted);
    ASSERT_GT(*counted, 4096);
    const PlaybackRound round{*counted / 2};
    const auto played = round(*mci::OpenMedia(path).decoder);

    const auto media = mci::OpenMedia(path);
    std::stop_source stop;
    auto scan = std::async(std::launch::async, [&] { return media.decoder->ScanLength(stop.get_token()); });
    int rounds = 0;
    const auto deadline = std::chrono::steady_clock::now() + ts::kPatience;
    do {
        ASSERT_EQ(round(*media.decoder), played) << "round " << rounds << " played other PCM beside the scan";
        ++rounds;
    } while (scan.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
             std::chrono::steady_clock::now() < deadline);
    stop.request_stop();
    ASSERT_EQ(scan.wait_for(std::chrono::seconds(0)), std::future_status::ready)
        << "the scan still ran after " << rounds << " rounds of seeks";
    EXPECT_EQ(scan.get(), counted) << "after " << rounds << " rounds of seeks beside it";
}

INSTANTIATE_TEST_SUITE_P(Files, LengthScan, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
