// The PCM that reaches the output is the decoder's own, sample for sample:
// nothing dropped, repeated, shifted or converted on the way.

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

#include "tests/mci/PlayerHarness.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ReferenceDecode.h"
#include "tests/support/TempDir.h"

namespace {

using namespace mci_test;
namespace ts = test_support;

// One row of the table below. A set mp3 sends the tone through the MP3 encoder and kind is
// ignored; std::nullopt picks the container named by kind. The name ends up in the test's own
// name, so it must be unique and hold only letters, digits or underscores.
struct PcmCase {
    std::string name;
    ts::ToneShape tone;
    std::optional<ts::Mp3Encoding> mp3; // else a libsndfile container
    ts::SoundFileKind kind = ts::SoundFileKind::Wav;
};

// Plays to the end and returns what the device has captured so far. That includes earlier runs on
// the same rig, so callers wanting one run alone bring a fresh one. Checks are EXPECT because
// gtest's ASSERT macros can't be used in a function that returns a value.
std::vector<std::int16_t> PlayThrough(MemoryRig& rig, const std::string& path, std::int64_t from_ms = 0)
{
    rig.player.Open(path);
    if (from_ms > 0)
        rig.player.Seek(from_ms);
    rig.player.Play();
    // Blocks until the player reports something; an empty result means the wait ran out, so it is
    // tested before the event is read.
    const auto event = rig.events.Next();
    EXPECT_TRUE(event && event->event == mci::Event::EndOfMedia) << (event ? event->message : "no event in time");
    EXPECT_EQ(rig.player.CurrentMode(), mci::Mode::Stopped);
    EXPECT_EQ(rig.player.PositionMs(), rig.player.LengthMs());
    return rig.device->Captured();
}

// Index of the first differing sample, or nothing when equal.
std::optional<std::size_t> FirstDifference(const std::vector<std::int16_t>& a, std::span<const std::int16_t> b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            return i;
    }
    // One run being a prefix of the other counts as a difference at the shorter length: 100
    // samples against an equal first 90 give 90.
    if (a.size() != b.size())
        return std::min(a.size(), b.size());
    return std::nullopt;
}

// Largest difference between two equally long runs of samples.
int MaxDifference(const std::vector<std::int16_t>& a, std::span<const std::int16_t> b)
{
    // A length mismatch fails the test here, but the common part is still measured, so the report
    // shows both faults.
    EXPECT_EQ(a.size(), b.size());
    int most = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

void ExpectTone(const std::vector<std::int16_t>& pcm, const ts::ToneShape& tone)
{
    // Each channel is checked for its own frequency. At amplitude 0.5 its level must lie between
    // 0.425 and 0.575, while a probe at 1.25 times the frequency must stay under 0.025, which
    // rules out noise or a wrong pitch. Zero crossings then pin the frequency to within 1%,
    // tighter than the level check shows.
    for (int c = 0; c < tone.channels; ++c) {
        const double own = ts::ToneLevel(pcm, tone.channels, c, tone.sample_rate, tone.ChannelFrequency(c));
        const double other = ts::ToneLevel(pcm, tone.channels, c, tone.sample_rate, tone.ChannelFrequency(c) * 1.25);
        EXPECT_NEAR(own, tone.amplitude, tone.amplitude * 0.15) << "channel " << c;
        EXPECT_LT(other, tone.amplitude * 0.05) << "channel " << c;
        EXPECT_NEAR(ts::ZeroCrossingFrequency(pcm, tone.channels, c, tone.sample_rate), tone.ChannelFrequency(c),
                    tone.ChannelFrequency(c) * 0.01)
            << "channel " << c;
    }
}

// Relative RMS difference over the first frames: an encoder delay left in
// puts silence where the tone already sounds, and shows as a large error.
double StartError(const std::vector<std::int16_t>& pcm, const ts::ToneShape& tone, std::size_t frames)
{
    const auto source = ts::ToneSamples(tone);
    // Counts interleaved samples, not frames: 4096 stereo frames are 8192 samples. The minimum
    // keeps the loop inside both buffers when playback came out short.
    const std::size_t n = std::min({frames * static_cast<std::size_t>(tone.channels), pcm.size(), source.size()});
    double error = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        error += std::pow(pcm[i] - source[i], 2);
    // Scaled by the tone's peak, so the result doesn't depend on loudness. At amplitude 0.5 the
    // peak is 16383.5, and the caller's limit of 0.2 allows an RMS error of about 3277. Silence in
    // place of the sine would give about 0.71.
    return std::sqrt(error / static_cast<double>(n)) / (32767.0 * tone.amplitude);
}

std::vector<PcmCase> Cases()
{
    const ts::ToneShape stereo{440.0, 2.0, 44100, 2, 0.5};
    const ts::ToneShape mono{440.0, 2.0, 44100, 1, 0.5};
    const ts::ToneShape rate22{440.0, 2.0, 22050, 2, 0.5};
    const ts::ToneShape rate48{440.0, 2.0, 48000, 2, 0.5};
    const ts::ToneShape rate8{300.0, 2.0, 8000, 1, 0.5};
    return {
        {"Cbr", stereo, ts::Mp3Encoding{}},
        {"Vbr", stereo, ts::Mp3Encoding{.vbr = true}},
        {"VbrWithoutInfoHeader", stereo, ts::Mp3Encoding{.vbr = true, .info_header = false}},
        {"CbrWithoutInfoHeader", stereo, ts::Mp3Encoding{.info_header = false}},
        {"Mono", mono, ts::Mp3Encoding{.kbps = 64}},
        {"Mpeg2At22kHz", rate22, ts::Mp3Encoding{.kbps = 64}},
        {"At48kHz", rate48, ts::Mp3Encoding{.vbr = true}},
        {"Mpeg25At8kHzMono", rate8, ts::Mp3Encoding{.kbps = 24}},
        {"FreeFormat", stereo, ts::Mp3Encoding{.kbps = 256, .free_format = true}},
        {"Id3v2Tagged", stereo, ts::Mp3Encoding{.id3v2 = true}},
        {"ApeAndId3v1Tagged", stereo, ts::Mp3Encoding{.info_header = false, .id3v1 = true, .ape = true}},
        {"ApeLyrics3AndId3v1Tagged", stereo, ts::Mp3Encoding{.vbr = true, .id3v1 = true, .ape = true, .lyrics3 = true}},
        {"Wav", stereo, std::nullopt, ts::SoundFileKind::Wav},
        {"Aiff", mono, std::nullopt, ts::SoundFileKind::Aiff},
        {"Flac", rate48, std::nullopt, ts::SoundFileKind::Flac},
    };
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of PcmCase;
// failures then show the case's name instead of its raw bytes.
void PrintTo(const PcmCase& c, std::ostream* os) { *os << c.name; }

class Pcm : public testing::TestWithParam<PcmCase> {};

TEST_P(Pcm, ReachesTheOutputUnchanged)
{
    const PcmCase& c = GetParam();
    ts::TempDir dir;
    MemoryRig rig;
    // These containers are lossless for 16-bit samples, so the generated tone itself is the
    // reference and no second decoder is needed.
    if (!c.mp3) {
        const auto file = ts::MakeSoundFile(dir.path(), "tone", c.tone, c.kind);
        const auto pcm = PlayThrough(rig, file.string());
        EXPECT_EQ(FirstDifference(pcm, ts::ToneSamples(c.tone)), std::nullopt) << "of " << pcm.size();
        EXPECT_EQ(rig.device->LastFormat(), (mci::Format{c.tone.sample_rate, c.tone.channels}));
        return;
    }
    const auto file = ts::MakeMp3(dir.path(), "tone.mp3", c.tone, *c.mp3);
    // libmpg123 on its own would play the frames inside a header-less APE tag; compare against the file without it.
    ts::Mp3Encoding untagged = *c.mp3;
    // Only the APE and Lyrics3 tags are taken out; the other settings stay, so both files carry
    // the same encoded audio.
    untagged.ape = false;
    untagged.lyrics3 = false;
    const ts::Pcm reference = ts::DecodeWithMpg123(ts::MakeMp3(dir.path(), "plain.mp3", c.tone, untagged));

    const auto pcm = PlayThrough(rig, file.string());
    EXPECT_EQ(rig.device->LastFormat(), (mci::Format{reference.rate, reference.channels}));
    EXPECT_EQ(FirstDifference(pcm, reference.samples), std::nullopt)
        << pcm.size() << " samples played, libmpg123 decodes " << reference.samples.size();
    // Truncates to whole milliseconds: 88200 frames at 44100 Hz give 2000.
    EXPECT_EQ(rig.player.LengthMs(), static_cast<std::int64_t>(reference.frames() * 1000 / reference.rate));
    // Without the info header nothing in the file tells how much delay and padding the encoder
    // added, so the exact count and the clean start can be expected only when it is there.
    if (c.mp3->info_header) {
        const auto encoded_frames = static_cast<std::size_t>(c.tone.seconds * c.tone.sample_rate);
        EXPECT_EQ(reference.frames(), encoded_frames) << "gapless: the encoder's own sample count";
        EXPECT_LT(StartError(pcm, c.tone, 4096), 0.2) << "starts without the encoder delay";
    }
    // Compares with the intended tone rather than another decode, so a fault shared by the player
    // and the reference would still show.
    ExpectTone(pcm, c.tone);
}

INSTANTIATE_TEST_SUITE_P(Files, Pcm, testing::ValuesIn(Cases()), [](const auto& info) { return info.param.name; });

// Lossy codecs don't give back the source samples, so only the exact sample count and the tone are
// checked. The tone is at 48 kHz, the rate Opus decodes at.
TEST(LossyPcm, OggKeepsLengthAndTone)
{
    for (const auto kind : {ts::SoundFileKind::OggVorbis, ts::SoundFileKind::OggOpus}) {
        ts::TempDir dir;
        MemoryRig rig;
        const ts::ToneShape tone{440.0, 2.0, 48000, 2, 0.5};
        const auto pcm = PlayThrough(rig, ts::MakeSoundFile(dir.path(), "tone.ogg", tone, kind).string());
        EXPECT_EQ(pcm.size(), ts::ToneSamples(tone).size());
        ExpectTone(pcm, tone);
    }
}

TEST(SeekedPcm, ContinuesAtTheExactFrame)
{
    ts::TempDir dir;
    const ts::ToneShape tone{440.0, 2.0, 44100, 2, 0.5};
    // The lowest VBR quality leans hardest on the bit reservoir, which a seek must refill.
    const auto mp3 = ts::MakeMp3(dir.path(), "vbr.mp3", tone, {.vbr = true, .vbr_quality = 9});
    const auto wav = ts::MakeWav(dir.path(), "tone.wav", tone);
    const ts::Pcm reference = ts::DecodeWithMpg123(mp3);
    for (const std::int64_t ms : {250, 1300}) {
        // A new rig for each start point, since the device keeps adding to what it captured.
        MemoryRig rig;
        const auto pcm = PlayThrough(rig, mp3.string(), ms);
        // Dividing before multiplying by the channels keeps the index on a frame boundary: 250 ms
        // is 11025 frames, sample 22050; 1300 ms is 57330 frames, sample 114660.
        const auto from = static_cast<std::size_t>(ms * reference.rate / 1000 * reference.channels);
        // libmpg123 itself rounds a few samples one step differently after a seek, depending on where
        // decoding stood before it; a shifted or wrongly refilled stream is off by far more.
        EXPECT_LE(MaxDifference(pcm, std::span(reference.samples).subspan(from)), 1) << "from " << ms << " ms";
    }

    MemoryRig wav_rig;
    const auto source = ts::ToneSamples(tone);
    const auto wav_pcm = PlayThrough(wav_rig, wav.string(), 500);
    // 500 ms is 22050 frames, or 44100 stereo samples. WAV needs no decoder state refilled, so
    // here the match must be exact.
    EXPECT_EQ(FirstDifference(wav_pcm, std::span(source).subspan(44100)), std::nullopt);
}

// FLAC and Ogg Vorbis have decoders of their own: a seek lands on the exact
// frame, Next goes to the end without a failure, and Play from there starts over.
TEST(SeekedPcm, FlacAndOggVorbisSeekToTheExactFrameAndToTheEnd)
{
    for (const auto kind : {ts::SoundFileKind::Flac, ts::SoundFileKind::OggVorbis}) {
        ts::TempDir dir;
        const ts::ToneShape tone{440.0, 2.0, 44100, 2, 0.5};
        const auto file = ts::MakeSoundFile(dir.path(), "tone", tone, kind).string();
        MemoryRig whole_rig;
        // The player's own uninterrupted run is the reference, because Vorbis doesn't return the
        // source samples.
        const auto whole = PlayThrough(whole_rig, file);
        MemoryRig rig;
        const auto seeked = PlayThrough(rig, file, 500);
        EXPECT_EQ(FirstDifference(seeked, std::span(whole).subspan(44100)), std::nullopt) << file;

        rig.player.SeekToEnd();
        EXPECT_EQ(rig.player.CurrentMode(), mci::Mode::Stopped) << file;
        EXPECT_EQ(rig.player.PositionMs(), rig.player.LengthMs()) << file;
        // Moves the position off the end first, so the Play that follows covers the whole file.
        rig.player.SeekToStart();
        rig.player.Play();
        const auto event = rig.events.Next();
        ASSERT_TRUE(event) << file << ": no event in time";
        EXPECT_EQ(event->event, mci::Event::EndOfMedia) << file << ": " << event->message;
        // The device still holds the run from 500 ms, so the total is both runs together: for the
        // FLAC 132300 + 176400 = 308700 samples.
        EXPECT_EQ(rig.device->Captured().size(), seeked.size() + whole.size()) << file;
    }
}

// Once through SDL's own audio path: the disk driver writes what the callback hands it.
TEST(SdlDiskPcm, IsTheDecodersPcmFollowedBySilence)
{
    ts::TempDir dir;
    const auto raw = dir / "out.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    // With no sound server to reach, the choice of output passes on to SDL.
    ScopedEnv noServer("PULSE_SERVER", kNoSoundServer);
    ScopedEnv file("SDL_DISKAUDIOFILE", raw.string());
    const ts::ToneShape tone{440.0, 1.0, 44100, 2, 0.5};
    const auto mp3 = ts::MakeMp3(dir.path(), "tone.mp3", tone);
    const ts::Pcm reference = ts::DecodeWithMpg123(mp3);
    {
        // The inner scope destroys the player, and with it the output, before the file is read.
        // The sink is declared first so that it outlives the player reporting to it.
        RecordingSink events;
        mci::Player player(&events);
        player.Open(mp3.string());
        player.Play();
        const auto event = events.Next();
        ASSERT_TRUE(event && event->event == mci::Event::EndOfMedia) << (event ? event->message : "no event in time");
    }
    const auto bytes = ts::ReadBytes(raw);
    std::vector<std::int16_t> written(bytes.size() / 2);
    std::memcpy(written.data(), bytes.data(), written.size() * 2);
    // SDL writes silence while the device is paused, before playback starts: skip it.
    const auto nonzero = [](std::int16_t s) { return s != 0; };
    // The decoded sound may itself begin with zeros, so its own leading zeros are subtracted: with
    // the first nonzero sample at 2051 in the file and at 3 in the reference, playback began at
    // 2048.
    const auto lead =
        (std::find_if(written.begin(), written.end(), nonzero) - written.begin()) -
        (std::find_if(reference.samples.begin(), reference.samples.end(), nonzero) - reference.samples.begin());
    // A negative lead would mean some of the decoder's opening zeros were lost. Both checks are
    // ASSERT because the iterators below would otherwise leave the buffer.
    ASSERT_GE(lead, 0);
    ASSERT_GE(written.size(), static_cast<std::size_t>(lead) + reference.samples.size());
    const auto played_begin = written.begin() + lead;
    const auto played_end = played_begin + static_cast<long>(reference.samples.size());
    EXPECT_EQ(FirstDifference({played_begin, played_end}, reference.samples), std::nullopt);
    // Also true when nothing follows the sound, so trailing silence is allowed but not required.
    const bool silent_after = std::all_of(played_end, written.end(), [](auto s) { return s == 0; });
    EXPECT_TRUE(silent_after);
}

} // namespace
