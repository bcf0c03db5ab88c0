// MPEG audio of every layer, version and rate, free format, switching its
// format frame by frame, cut short or ending in part of a frame: each plays
// exactly the PCM libmpg123 decodes from it, and says once that part of it
// is damaged or missing where, and only where, audio was lost.

#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <string>

#include "mci/decoders/OpenMedia.h"

#include "tests/mci/PlayerHarness.h"
#include "tests/support/Fixtures.h"
#include "tests/support/MpegFrames.h"
#include "tests/support/MpegStreams.h"
#include "tests/support/ReferenceDecode.h"
#include "tests/support/TempDir.h"

namespace {

using namespace mci_test;
namespace ts = test_support;
namespace fs = std::filesystem;

// Where audio was lost: a seek past it leaves nothing of it to report, but
// a stream shorter than its count is missing its end from wherever it is played.
enum class Loss { None, InTheMiddle, AtTheEnd };

struct Case {
    std::string what;
    std::function<fs::path()> make;
    Loss loss = Loss::None;
    int rate = 0; // the stream's first rate, where the case is about it
};

testing::AssertionResult SameSamples(const std::vector<std::int16_t>& played,
                                     const std::vector<std::int16_t>& reference)
{
    const auto [at, _] = std::mismatch(played.begin(), played.end(), reference.begin(), reference.end());
    if (played.size() == reference.size() && at == played.end())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << played.size() << " samples played, libmpg123 decodes " << reference.size()
                                       << "; the first to differ is sample " << (at - played.begin());
}

// The channel modes of a stream's frames, as their headers give them.
std::set<int> ChannelModesOf(const fs::path& mp3)
{
    const auto bytes = ts::ReadBytes(mp3);
    std::set<int> modes;
    for (const auto& frame : ts::FindMpegFrames(bytes))
        modes.insert(bytes[frame.offset + 3] >> 6);
    return modes;
}

// Whether decoding on from frame `to` ends in a report.
bool ReportsAfterASeek(const fs::path& path, const ts::Pcm& reference, std::size_t to)
{
    const auto media = mci::OpenMedia(path.string());
    media.decoder->Seek(static_cast<std::int64_t>(to));
    std::vector<std::int16_t> block(4096 * static_cast<std::size_t>(reference.channels));
    try {
        while (media.decoder->Read(block) > 0) {
        }
    } catch (const mci::DecodeError&) {
        return true;
    }
    return false;
}

void PlaysAsLibmpg123(const Case& c)
{
    SCOPED_TRACE(c.what);
    const fs::path path = c.make();
    const auto reference = ts::DecodeWithMpg123(path, ts::Resync::Unlimited);
    ASSERT_GT(reference.frames(), 0u);
    if (c.rate != 0) {
        ASSERT_EQ(reference.rate, c.rate) << "the fixture is not at its rate";
    }
    MemoryRig rig;
    rig.player.Open(path.string());
    rig.player.Play();
    const auto event = rig.events.Next();
    ASSERT_TRUE(event) << "no event in time: hung";
    EXPECT_TRUE(SameSamples(rig.device->Captured(), reference.samples));
    testing::Test::RecordProperty(c.what, static_cast<int>(reference.samples.size()));
    if (c.loss != Loss::None) {
        EXPECT_STREQ(EventName(event->event), EventName(mci::Event::DecodeFailed)) << "the loss is not reported";
        EXPECT_TRUE(NamesNoFile(event->message, path.string())) << event->message;
        EXPECT_NE(event->message.find("damaged or missing"), std::string::npos) << event->message;
    } else {
        EXPECT_STREQ(EventName(event->event), EventName(mci::Event::EndOfMedia)) << event->message;
    }
    EXPECT_FALSE(rig.events.Next(std::chrono::milliseconds(50))) << "more than one event at the end";
    EXPECT_EQ(ReportsAfterASeek(path, reference, reference.frames() / 4), c.loss != Loss::None)
        << "after a seek to a quarter";
    EXPECT_EQ(ReportsAfterASeek(path, reference, reference.frames()), c.loss == Loss::AtTheEnd)
        << "after a seek to the end";
}

const ts::ToneShape kTone{440.0, 1.0, 44100, 2, 0.5};

ts::ToneShape At(int rate) { return {440.0, 1.0, rate, 2, 0.5}; }

// Cut this far short of its end, a stream ends inside its last frame.
constexpr std::size_t kCut = 60;

TEST(MpegStreams, EndingInPartOfAFrameIsLossOnlyWhereTheStreamsOwnCountOrAResyncSaysSo)
{
    ts::TempDir dir;
    const auto d = dir.path();
    const std::vector<std::string> cbr = {"--cbr", "-b", "128"};
    const auto counted = [&] { return ts::EncodeWithLame(d, "counted.mp3", kTone, cbr); };
    const auto uncounted = [&] { return ts::EncodeWithLame(d, "uncounted.mp3", kTone, {"-t", "--cbr", "-b", "128"}); };
    const auto vbri = [&] { return ts::WithVbriHeader(uncounted(), d, "vbri.mp3"); };
    const Case cases[] = {
        {"Layer III without a frame count, ending in part of a frame",
         [&] { return ts::MakeCutBy(uncounted(), d, "cut.mp3", kCut); }},
        {"Layer III with a Xing count, part of a frame after the frames counted",
         [&] { return ts::MakePartialFrameAppended(counted(), d, "partial after.mp3"); }},
        {"Layer III cut inside its last frame against its Xing count",
         [&] { return ts::MakeCutBy(counted(), d, "cut.mp3", kCut); }, Loss::AtTheEnd},
        {"Layer III cut where a frame ends, short of its Xing count",
         [&] { return ts::MakeCutAfterAFrame(counted(), d, "cut after a frame.mp3"); }, Loss::AtTheEnd},
        {"VBR Layer III cut inside its last frame against its Xing count",
         [&] {
             return ts::MakeCutBy(ts::EncodeWithLame(d, "vbr.mp3", kTone, {"-V", "4"}), d, "cut.mp3", kCut);
         },
         Loss::AtTheEnd},
        {"Layer III with a VBRI count, whole", vbri},
        {"Layer III cut inside its last frame against its VBRI count",
         [&] { return ts::MakeCutBy(vbri(), d, "cut.mp3", kCut); }, Loss::AtTheEnd},
        {"Layer III with a frame cut short in its middle, more frames after it",
         [&] { return ts::MakeFrameCutInTheMiddle(uncounted(), d, "cut in the middle.mp3"); }, Loss::InTheMiddle},
        {"free-format Layer III without a frame count, ending in part of a frame",
         [&] {
             const auto free = ts::EncodeWithLame(d, "free.mp3", kTone, {"-t", "--freeformat", "-b", "160"});
             return ts::MakeCutBy(free, d, "cut.mp3", kCut);
         }},
        {"Layer II ending in part of a frame",
         [&] {
             return ts::MakeCutBy(ts::EncodeWithTwolame(d, "a.mp2", kTone, {"-b", "192"}), d, "cut.mp2", kCut);
         }},
        {"Layer I ending in part of a frame",
         [&] { return ts::MakeCutBy(ts::MakeLayer1(d, "a.mp1", {}), d, "cut.mp1", kCut); }},
    };
    for (const Case& c : cases)
        PlaysAsLibmpg123(c);
}

TEST(MpegStreams, EveryLayerVersionAndRatePlaysWholeAndSwitchingFormatsPlayOn)
{
    ts::TempDir dir;
    const auto d = dir.path();
    // Without bit reservoir, a frame taken from its stream into another holds all its data.
    const auto lame = [&](const std::string& name, int rate, std::vector<std::string> options) {
        options.insert(options.end(), {"-t", "--nores", "--cbr"});
        return ts::EncodeWithLame(d, name, At(rate), options);
    };
    std::vector<Case> cases = {
        {"Layer III switching mono, stereo, joint and dual channel frame by frame",
         [&] {
             std::vector<fs::path> modes;
             for (const char* mode : {"m", "s", "j", "d"})
                 modes.push_back(lame(std::string(mode) + ".mp3", 44100, {"-m", mode, "-b", "128"}));
             const auto mixed = ts::MakeInterleavedFrames(d, "modes.mp3", modes);
             EXPECT_EQ(ChannelModesOf(mixed), (std::set<int>{0, 1, 2, 3})) << "the frames do not switch";
             return mixed;
         }},
        {"Layer III switching from 44.1 to 48 kHz",
         [&] {
             return ts::MakeConcatenated(d, "44.1 then 48.mp3",
                                         {lame("44.mp3", 44100, {"-b", "128"}), lame("48.mp3", 48000, {"-b", "128"})});
         },
         Loss::None, 44100},
        {"free-format Layer III",
         [&] {
             return ts::EncodeWithLame(d, "free.mp3", kTone, {"--freeformat", "-b", "160"});
         }},
        {"free-format Layer II",
         [&] {
             return ts::EncodeWithTwolame(d, "free.mp2", kTone, {"--freeformat", "-b", "200"});
         }},
    };
    // MPEG-1 Layer III at its own rates, MPEG-2 and 2.5 at all theirs, each
    // behind lame's Info frame at a bitrate whose frame holds the LAME tag;
    // lame would resample to a rate of its own choosing.
    for (const auto& [rate, kbps] : {std::pair{32000, "128"},
                                     {48000, "128"},
                                     {22050, "64"},
                                     {24000, "64"},
                                     {16000, "64"},
                                     {11025, "32"},
                                     {12000, "32"},
                                     {8000, "32"}}) {
        const auto name = "Layer III at " + std::to_string(rate) + " Hz";
        const auto khz = std::to_string(rate / 1000.0);
        cases.push_back({name,
                         [&d, name, rate, kbps, khz] {
                             return ts::EncodeWithLame(d, name, At(rate), {"--cbr", "-b", kbps, "--resample", khz});
                         },
                         Loss::None, rate});
    }
    for (const int rate : {32000, 44100, 48000, 16000, 22050, 24000}) {
        const auto name = "Layer II at " + std::to_string(rate) + " Hz";
        cases.push_back({name,
                         [&d, name, rate] {
                             return ts::EncodeWithTwolame(d, name, At(rate), {"-b", "64"});
                         },
                         Loss::None, rate});
    }
    for (const char* mode : {"m", "d", "j"}) {
        const auto name = std::string("Layer II, channel mode ") + mode;
        cases.push_back({name, [&d, name, mode] {
                             return ts::EncodeWithTwolame(d, name, kTone, {"-m", mode, "-b", "192"});
                         }});
    }
    const std::pair<int, ts::ChannelMode> layer1[] = {
        {44100, ts::ChannelMode::Stereo}, {48000, ts::ChannelMode::Dual}, {32000, ts::ChannelMode::Mono},
        {22050, ts::ChannelMode::Stereo}, {24000, ts::ChannelMode::Mono}, {16000, ts::ChannelMode::Dual},
    };
    for (const auto& [rate, mode] : layer1) {
        const auto name = "Layer I at " + std::to_string(rate) + " Hz, channel mode " + std::to_string(int(mode));
        cases.push_back({name,
                         [&d, name, rate, mode] {
                             return ts::MakeLayer1(d, name, {.sample_rate = rate, .mode = mode, .frames = 120});
                         },
                         Loss::None, rate});
    }
    for (const Case& c : cases)
        PlaysAsLibmpg123(c);
}

} // namespace
