// Damaged files play what is good in them or fail with an error; none may
// crash or hang. (Files that cannot even be opened are in the device table.)

#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <random>

#include "mci/Error.h"
#include "mci/decoders/OpenMedia.h"

#include "tests/mci/PlayerHarness.h"
#include "tests/support/Fixtures.h"
#include "tests/support/MpegStreams.h"
#include "tests/support/ReferenceDecode.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"

namespace {

using namespace mci_test;
namespace ts = test_support;

// Two seconds at 44100 Hz are 88200 frames, or 176400 interleaved samples in stereo; the 88200u
// limits in the tests below rest on this, so a change of length or rate must change them too.
const ts::ToneShape kTone{440.0, 2.0, 44100, 2, 0.5};

// Plays path to its end on an unpaced memory device; the event that ended it.
std::optional<RecordingSink::Record> PlayToTheEnd(MemoryRig& rig, const std::string& path)
{
    // A refusal to open is not caught here: the mci::Error leaves this helper and fails the
    // calling test, so it suits only files that must open.
    rig.player.Open(path);
    rig.player.Play();
    auto event = rig.events.Next();
    // A fatal ASSERT cannot stand in a function that returns a value, so a timeout is recorded
    // here and handed on as an empty optional; callers assert the event before they look into it.
    EXPECT_TRUE(event) << "no event in time: hung";
    // By the time the ending event can be seen the player must already have left its playing mode,
    // whether the end was clean or a decoding failure.
    EXPECT_EQ(rig.player.CurrentMode(), mci::Mode::Stopped);
    return event;
}

// The expected audio comes from decoding the same cut file with libmpg123, not from the intact
// one, so the sample-for-sample match shows that each frame still whole is played and nothing is
// made up for the broken one.
TEST(BadInput, TruncatedMp3PlaysItsWholeFramesThenSaysPartIsLost)
{
    ts::TempDir dir;
    const auto cut = ts::MakeTruncatedMidFrame(ts::MakeMp3(dir.path(), "a.mp3", kTone), dir.path(), "cut.mp3");
    const auto reference = ts::DecodeWithMpg123(cut);
    MemoryRig rig;
    const auto event = PlayToTheEnd(rig, cut.string());
    ASSERT_TRUE(event);
    EXPECT_STREQ(EventName(event->event), EventName(mci::Event::DecodeFailed)) << "the lost frame is not reported";
    EXPECT_EQ(rig.device->Captured(), reference.samples);
    // Proves that the cut took a real part away: fewer than 66150 of the 88200 frames may remain.
    // With a smaller cut the length check below could hardly tell the true length from the
    // promised one.
    EXPECT_LT(reference.frames(), 88200u * 3 / 4);
    // Whole milliseconds, rounded down: 66000 frames would give 66000 * 1000 / 44100 = 1496.
    EXPECT_EQ(rig.player.LengthMs(), static_cast<std::int64_t>(reference.frames() * 1000 / 44100))
        << "the length is what could be played, not what the header promised";
}

// No reference decode is compared here. The test bounds how much audio survives and then measures
// the tone in the first and the last quarter, well away from the damage in the middle.
TEST(BadInput, OverwrittenMiddleIsSkippedAndPlaybackGoesOn)
{
    ts::TempDir dir;
    const auto damaged = ts::MakeOverwrittenMiddle(ts::MakeMp3(dir.path(), "a.mp3", kTone, {.vbr = true}), dir.path(),
                                                   "damaged.mp3", 3000);
    MemoryRig rig;
    const auto event = PlayToTheEnd(rig, damaged.string());
    ASSERT_TRUE(event);
    EXPECT_STREQ(EventName(event->event), EventName(mci::Event::DecodeFailed)) << "the damage is not reported";
    const auto pcm = rig.device->Captured();
    // Dividing by 8 and then doubling gives a quarter that is an even number of samples, so both
    // spans start on a left sample: 150002 samples give 18750 * 2 = 37500, while a plain division
    // by 4 could give an odd count.
    const std::size_t quarter = pcm.size() / 8 * 2; // whole frames
    // At least 132300 of the 176400 samples must come through, which leaves room for the frames
    // lost at the damage but not for a player that stops there.
    EXPECT_GT(pcm.size(), 88200u * 2 * 3 / 4) << "more than the frames around the damage are lost";
    // Damage may take frames away but must not add to what was encoded.
    EXPECT_LE(pcm.size(), 88200u * 2);
    const std::span<const std::int16_t> head(pcm.data(), quarter);
    const std::span<const std::int16_t> tail(pcm.data() + pcm.size() - quarter, quarter);
    EXPECT_NEAR(ts::ToneLevel(head, 2, 0, 44100, 440.0), 0.5, 0.1);
    EXPECT_NEAR(ts::ToneLevel(tail, 2, 0, 44100, 440.0), 0.5, 0.1) << "playback goes on after the damage";
}

// Unlike damage inside the stream, bytes ahead of the first frame cost no audio, so the end must
// be an ordinary EndOfMedia and not a report of loss.
TEST(BadInput, JunkBeforeTheFirstFrameIsSkipped)
{
    ts::TempDir dir;
    const auto mp3 = ts::MakeMp3(dir.path(), "a.mp3", kTone);
    const auto junked = ts::MakeJunkPrefixed(mp3, dir.path(), "junk.mp3", 20000);
    MemoryRig rig;
    const auto event = PlayToTheEnd(rig, junked.string());
    ASSERT_TRUE(event);
    EXPECT_STREQ(EventName(event->event), EventName(mci::Event::EndOfMedia));
    // The reference is the file without the junk: a single sample decoded out of the junk, or a
    // first frame lost while looking for the start, breaks the equality.
    EXPECT_EQ(rig.device->Captured(), ts::DecodeWithMpg123(mp3).samples);
}

// The frames of interleaved stereo that are not silent. The reference
// decoders differ in what they put where frames were lost (flac -F silence
// for each, sox a frame of silence more), never in the audio around it.
std::vector<std::int16_t> Audible(const std::vector<std::int16_t>& stereo)
{
    // A frame stays if either channel sounds, and then both samples are kept so that left and
    // right remain paired: {0,0, 3,0, 0,0, 1,2} becomes {3,0, 1,2}. Zero frames inside the tone go
    // as well, which does no harm as both sides of a comparison pass through here.
    std::vector<std::int16_t> audible;
    // Writing the test as i + 1 < size() keeps an empty vector from wrapping round below zero and
    // leaves out a last sample that has no partner.
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2)
        if (stereo[i] != 0 || stereo[i + 1] != 0)
            audible.insert(audible.end(), {stereo[i], stereo[i + 1]});
    return audible;
}

// Files that are damaged, cut short, rewritten or cut from longer streams,
// each with its outcome: refused at Open with one report naming the file, or
// played to the end with exactly the frames the reference decoders get out
// of it, then one report only where frames were lost.
TEST(BadInput, DamagedCutAndRewrittenFilesEachHaveTheirOutcome)
{
    enum class Outcome { RefusedNoAudio, PlaysAll, PlaysAllThenSaysPartIsLost };
    struct Case {
        const char* what;
        std::function<std::filesystem::path()> make;
        Outcome outcome;
        std::vector<ts::ReferenceTool> references;
        // Where the references refuse the file itself: the file whose audio it holds.
        std::optional<std::filesystem::path> same_audio_as = std::nullopt;
    };
    ts::TempDir dir;
    const ts::ToneShape tone{440.0, 6.0, 44100, 2, 0.5};
    const auto flac = ts::MakeSoundFile(dir.path(), "a.flac", tone, ts::SoundFileKind::Flac);
    const auto ogg = ts::MakeSoundFile(dir.path(), "a.ogg", tone, ts::SoundFileKind::OggVorbis);
    const auto mp3 = ts::MakeMp3(dir.path(), "a.mp3", tone);
    const auto d = dir.path();
    using enum ts::ReferenceTool;
    const Case cases[] = {
        {"an intact FLAC", [&] { return flac; }, Outcome::PlaysAll, {Sox, Flac}},
        {"a FLAC whose header promises samples but holds no frame",
         [&] { return ts::MakeFlacWithoutFrames(flac, d, "no frames.flac"); },
         Outcome::RefusedNoAudio,
         {Sox, Flac}},
        {"a FLAC with its middle overwritten",
         [&] { return ts::MakeOverwrittenMiddle(flac, d, "damaged.flac", 4000); },
         Outcome::PlaysAllThenSaysPartIsLost,
         {Sox, Flac}},
        {"a FLAC cut at two thirds",
         [&] { return ts::MakeCutShort(flac, d, "cut.flac", 2.0 / 3); },
         Outcome::PlaysAllThenSaysPartIsLost,
         {Sox, Flac}},
        {"a FLAC cut inside its first frames",
         [&] { return ts::MakeFlacCutInItsFirstFrames(flac, d, "cut early.flac"); },
         Outcome::PlaysAllThenSaysPartIsLost,
         {Flac}},
        {"a FLAC stream that starts at a frame header",
         [&] { return ts::MakeFlacFromItsFirstFrame(flac, d, "from a frame.flac"); },
         Outcome::PlaysAll,
         {Flac}},
        {"a FLAC stream that starts at a frame header, cut at two thirds",
         [&] {
             return ts::MakeCutShort(ts::MakeFlacFromItsFirstFrame(flac, d, "whole.flac"), d, "from a frame, cut.flac",
                                     2.0 / 3);
         },
         Outcome::PlaysAllThenSaysPartIsLost,
         {Flac}},
        {"a FLAC without STREAMINFO, other metadata before its first frame",
         [&] { return ts::MakeFlacWithoutStreamInfo(flac, d, "no streaminfo.flac"); },
         Outcome::PlaysAll,
         {Flac}},
        {"a FLAC whose STREAMINFO understates its largest block size",
         [&] { return ts::MakeVerbatimFlac(d, "understated.flac", tone, 4608, 1024); },
         Outcome::PlaysAll,
         {Flac}},
        {"a FLAC of blocks of 65536 samples",
         [&] { return ts::MakeVerbatimFlac(d, "65536.flac", tone, 65536, 65535); },
         Outcome::PlaysAll,
         {Flac}},
        {"a FLAC stream of blocks of 65536 samples that starts at a frame header",
         [&] {
             return ts::MakeFlacFromItsFirstFrame(ts::MakeVerbatimFlac(d, "65536 whole.flac", tone, 65536, 65535), d,
                                                  "65536 from a frame.flac");
         },
         Outcome::PlaysAll,
         {Flac}},
        {"an intact Ogg Vorbis", [&] { return ogg; }, Outcome::PlaysAll, {Sox, Oggdec}},
        {"an Ogg Vorbis with its headers and no audio page",
         [&] { return ts::MakeOggWithoutAudio(ogg, d, "no audio.ogg"); },
         Outcome::RefusedNoAudio,
         {Sox, Oggdec}},
        {"an Ogg Vorbis with its middle overwritten",
         [&] { return ts::MakeOverwrittenMiddle(ogg, d, "damaged.ogg", 1500); },
         Outcome::PlaysAllThenSaysPartIsLost,
         {Sox, Oggdec}},
        {"an Ogg Vorbis cut at two thirds",
         [&] { return ts::MakeCutShort(ogg, d, "cut.ogg", 2.0 / 3); },
         Outcome::PlaysAll,
         {Sox, Oggdec}},
        {"an Ogg Vorbis after junk",
         [&] { return ts::MakeJunkPrefixed(ogg, d, "junk.ogg", 3000); },
         Outcome::PlaysAll,
         {Oggdec}},
        {"an Ogg Vorbis captured from inside a page",
         [&] { return ts::MakeStartingMidPage(ogg, d, "mid page.ogg", 3000); },
         Outcome::PlaysAll,
         {Oggdec}},
        // oggdec and sox give up on this one; libsndfile took it for Vorbis and leaked.
        {"an Ogg Vorbis after the capture pattern repeated",
         [&] { return ts::MakeCapturePatternPrefixed(ogg, d, "OggSOggS.ogg", 12); },
         Outcome::PlaysAll,
         {Oggdec},
         ogg},
        {"an intact MP3", [&] { return mp3; }, Outcome::PlaysAll, {Mpg123, Libmpg123}},
        {"an MP3 followed by zeros",
         [&] { return ts::MakeZeroPadded(mp3, d, "padded.mp3", 3000); },
         Outcome::PlaysAll,
         {Mpg123, Libmpg123}},
        {"an MP3 with a hole of zeros in its middle",
         [&] { return ts::MakeZeroedMiddle(mp3, d, "hole.mp3", 3000); },
         Outcome::PlaysAllThenSaysPartIsLost,
         {Libmpg123}},
        {"an MP3 with its middle overwritten",
         [&] { return ts::MakeOverwrittenMiddle(mp3, d, "damaged.mp3", 3000); },
         Outcome::PlaysAllThenSaysPartIsLost,
         {Libmpg123}},
        {"an MP3 without a frame count ending in part of a frame, as the compliance streams do",
         [&] {
             const auto uncounted = ts::MakeMp3(d, "uncounted.mp3", tone, {.info_header = false});
             return ts::MakeCutBy(uncounted, d, "ends in part of a frame.mp3", 100);
         },
         Outcome::PlaysAll,
         {Mpg123, Libmpg123}},
        {"an MP3 cut inside a frame",
         [&] { return ts::MakeTruncatedMidFrame(mp3, d, "cut.mp3"); },
         Outcome::PlaysAllThenSaysPartIsLost,
         {Mpg123, Libmpg123}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = c.make();
        MemoryRig rig;
        if (c.outcome == Outcome::RefusedNoAudio) {
            for (const auto tool : c.references)
                EXPECT_EQ(ts::DecodeWithTool(path, tool, 44100, 2).frames(), 0u)
                    << ts::ToolName(tool) << " found audio";
            try {
                rig.player.Open(path.string());
                ADD_FAILURE() << "opened";
            } catch (const mci::Error& error) {
                EXPECT_TRUE(NamesNoFile(error.what(), path.string())) << error.what();
                EXPECT_NE(std::string(error.what()).find("holds no audio"), std::string::npos) << error.what();
            }
            EXPECT_EQ(rig.player.CurrentMode(), mci::Mode::NotReady);
            continue;
        }
        rig.player.Open(path.string());
        rig.player.Play();
        const auto event = rig.events.Next();
        ASSERT_TRUE(event) << "no event in time: hung";
        const auto pcm = rig.device->Captured();
        for (const auto tool : c.references) {
            const auto reference = ts::DecodeWithTool(c.same_audio_as.value_or(path), tool, 44100, 2).samples;
            EXPECT_EQ(Audible(pcm), Audible(reference))
                << "not the frames " << ts::ToolName(tool) << " gets out of it: " << pcm.size() << " samples against "
                << reference.size();
        }
        EXPECT_GT(pcm.size(), 0u);
        if (c.outcome == Outcome::PlaysAll) {
            EXPECT_STREQ(EventName(event->event), EventName(mci::Event::EndOfMedia)) << event->message;
            EXPECT_TRUE(ts::WaitUntil([&] { return rig.player.LengthKnown(); })) << "the length scan never ended";
            EXPECT_EQ(rig.player.LengthMs(), static_cast<std::int64_t>(pcm.size() / 2 * 1000 / 44100))
                << "the length is not what plays";
        } else {
            EXPECT_STREQ(EventName(event->event), EventName(mci::Event::DecodeFailed));
            EXPECT_TRUE(NamesNoFile(event->message, path.string())) << event->message;
            EXPECT_NE(event->message.find("damaged or missing"), std::string::npos) << event->message;
            EXPECT_EQ(rig.events.count(), 1u) << "more than one report";
            EXPECT_EQ(rig.player.LengthMs(), static_cast<std::int64_t>(pcm.size() / 2 * 1000 / 44100))
                << "the length is not what could be played";
        }
    }
}

// Bytes flipped, runs overwritten, the file cut: whatever the damage, Open
// either refuses with an Error or playback ends with an event.
TEST(BadInput, RandomDamageNeverCrashesOrHangs)
{
    ts::TempDir dir;
    const ts::ToneShape tone{440.0, 0.5, 44100, 2, 0.5};
    const std::vector<std::filesystem::path> sources = {
        ts::MakeMp3(dir.path(), "cbr.mp3", tone),
        ts::MakeMp3(dir.path(), "vbr.mp3", tone, {.vbr = true, .id3v2 = true}),
        ts::MakeMp3(dir.path(), "free.mp3", tone, {.kbps = 160, .free_format = true}),
        ts::MakeSoundFile(dir.path(), "a.flac", tone, ts::SoundFileKind::Flac),
        ts::MakeWav(dir.path(), "a.wav", tone),
    };
    std::mt19937 random(42);
    int opened = 0;
    for (int round = 0; round < 60; ++round) {
        auto bytes = ts::ReadBytes(sources[static_cast<std::size_t>(round) % sources.size()]);
        const int damage = static_cast<int>(random() % 3);
        const std::size_t at = random() % bytes.size();
        if (damage == 0) {
            for (int i = 0; i < 20; ++i)
                bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        } else if (damage == 1) {
            for (std::size_t i = at; i < std::min(bytes.size(), at + 1 + random() % 2000); ++i)
                bytes[i] = static_cast<std::uint8_t>(random());
        } else {
            bytes.resize(at);
        }
        const auto path = ts::WriteBytes(dir.path(), "damaged-" + std::to_string(round), bytes);
        SCOPED_TRACE(path.string() + " damage " + std::to_string(damage));
        MemoryRig rig;
        try {
            rig.player.Open(path.string());
        } catch (const mci::Error& e) {
            EXPECT_TRUE(NamesNoFile(e.what(), path.string())) << e.what();
            continue;
        }
        ++opened;
        rig.player.Play();
        EXPECT_TRUE(rig.events.Next()) << "no event in time: hung";
        EXPECT_EQ(rig.player.CurrentMode(), mci::Mode::Stopped);
    }
    EXPECT_GT(opened, 30) << "most damage leaves something to play";
}

// A WAV header may claim any rate and channel count; the ring a player fills is
// sized by them, so past what a sound server plays the file is refused.
TEST(BadInput, AHeaderClaimingMoreThanASoundServerPlaysIsRefusedNamingTheFile)
{
    struct Case {
        std::uint32_t rate;
        int channels;
        bool playable;
    };
    const Case cases[] = {
        {384'000, 2, true}, {8'000, 32, true}, {384'001, 2, false}, {1'073'741'855, 3, false}, {8'000, 33, false},
    };
    ts::TempDir dir;
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels";
        auto bytes = ts::ReadBytes(ts::MakeWav(dir.path(), "made.wav", {440.0, 0.01, 8000, c.channels, 0.5}));
        // The rate field of the canonical 44-byte header; the tone itself stays as it was made.
        for (int i = 0; i < 4; ++i)
            bytes[24 + i] = static_cast<std::uint8_t>(c.rate >> (8 * i));
        const auto wav = ts::WriteBytes(dir.path(), label + ".wav", bytes).string();
        if (c.playable) {
            EXPECT_NO_THROW(mci::OpenMedia(wav)) << label;
            continue;
        }
        try {
            mci::OpenMedia(wav);
            ADD_FAILURE() << label << ": opened";
        } catch (const mci::Error& e) {
            EXPECT_EQ(e.Kind(), mci::ErrorKind::Damaged) << label;
            EXPECT_TRUE(NamesNoFile(e.what(), wav)) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::to_string(c.rate) + " samples a second"), std::string::npos)
                << e.what();
        }
    }
}

} // namespace
