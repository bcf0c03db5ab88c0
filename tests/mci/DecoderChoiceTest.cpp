// Which decoder a file gets is decided by its bytes alone: one table of
// fixtures and the decoder or the error each must give.

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

#include "mci/decoders/OpenMedia.h"
#include "tests/mci/PlayerHarness.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

namespace {

using Kind = mci::ErrorKind;
using mci_test::NamesNoFile;
namespace ts = test_support;

// Expected when the file opens; the name must match that of the chosen decoder exactly.
struct Decoded {
    std::string decoder; // the decoder table's name
};

// Expected when Open throws: the kind must be equal, while the text need only occur somewhere in
// the message.
struct Fails {
    Kind kind;
    std::string text; // part of the message, beside the file's name
};

// The maker runs inside the test, in that test's own temporary folder, so cases may reuse file
// names. The alternative held by the variant decides which half of the test applies.
struct Case {
    std::string name;
    std::function<std::string(const ts::TempDir&)> make;
    std::variant<Decoded, Fails> expected;
};

// One second of tone. The Opus cases pass 48000 because 44100 is not a rate Opus encodes.
ts::ToneShape ShortTone(int rate = 44100, int channels = 2) { return {440.0, 1.0, rate, channels, 0.5}; }

// The encoding comes before the tone because most cases vary only the encoding; the file name is
// free so that a wrong or missing extension can be tried.
std::string Mp3(const ts::TempDir& dir, const std::string& name, ts::Mp3Encoding encoding = {},
                ts::ToneShape tone = ShortTone())
{
    return ts::MakeMp3(dir.path(), name, tone, encoding).string();
}

// The ID3v2 tag lame writes at the start of a tagged MP3 (several KiB of it, padding included).
std::vector<std::uint8_t> Id3v2Tag(const ts::TempDir& dir)
{
    const auto mp3 = ts::ReadBytes(Mp3(dir, "tagged.mp3", {.id3v2 = true}));
    // The tag's size is stored in four bytes of seven bits each and leaves out the ten-byte
    // header, which is added here. Bytes 0, 0, 8, 15 mean 8 * 128 + 15 = 1039, so the whole tag
    // takes 1049 bytes.
    const std::size_t tag =
        10 + (std::size_t{mp3[6]} << 21 | std::size_t{mp3[7]} << 14 | std::size_t{mp3[8]} << 7 | mp3[9]);
    // Keeps the tag and drops all the audio behind it, so the result can stand alone or be put in
    // front of another format.
    return {mp3.begin(), mp3.begin() + static_cast<long>(tag)};
}

// Shared by the cases whose content no decoder recognises. The named pipe has the same kind but
// another text, as it is refused for what it is and not for its bytes.
const std::string kNotAudio = "is not an audio file this player can play";

// Returns a path and not a string, since its callers hand the file on to another maker that cuts
// or prefixes it.
std::filesystem::path Flac(const ts::TempDir& dir)
{
    return ts::MakeSoundFile(dir.path(), "a.flac", ShortTone(), ts::SoundFileKind::Flac);
}

std::filesystem::path Ogg(const ts::TempDir& dir)
{
    return ts::MakeSoundFile(dir.path(), "a.ogg", ShortTone(), ts::SoundFileKind::OggVorbis);
}

// The header of a 44.1 kHz frame of 4096 samples: sync and codes, frame number 0, CRC-8.
constexpr std::size_t kFlacFrameHeader = 6;

std::vector<Case> Cases()
{
    return {
        {"CbrMp3", [](auto& d) { return Mp3(d, "a.mp3"); }, Decoded{"mpegaudio"}},
        {"VbrMp3", [](auto& d) { return Mp3(d, "a.mp3", {.vbr = true}); }, Decoded{"mpegaudio"}},
        {"Mp3WithoutInfoHeader", [](auto& d) { return Mp3(d, "a.mp3", {.info_header = false}); }, Decoded{"mpegaudio"}},
        {"Mono8kHzMpeg25", [](auto& d) { return Mp3(d, "a.mp3", {.kbps = 32}, ShortTone(8000, 1)); },
         Decoded{"mpegaudio"}},
        {"FreeFormatMp3", [](auto& d) { return Mp3(d, "a.mp3", {.kbps = 256, .free_format = true}); },
         Decoded{"mpegaudio"}},
        {"Id3v2TaggedMp3", [](auto& d) { return Mp3(d, "a.mp3", {.id3v2 = true}); }, Decoded{"mpegaudio"}},
        {"ApeAndId3v1TaggedMp3", [](auto& d) { return Mp3(d, "a.mp3", {.id3v1 = true, .ape = true}); },
         Decoded{"mpegaudio"}},
        {"Mp3AfterJunk",
         [](auto& d) { return ts::MakeJunkPrefixed(Mp3(d, "a.mp3"), d.path(), "junk.mp3", 20000).string(); },
         Decoded{"mpegaudio"}},
        {"Mp3NamedWav", [](auto& d) { return Mp3(d, "song.wav"); }, Decoded{"mpegaudio"}},
        {"Mp3WithoutExtension", [](auto& d) { return Mp3(d, "song"); }, Decoded{"mpegaudio"}},
        {"Mp3WithNonUtf8Name", [](auto& d) { return Mp3(d, "caf\xe9\xff.mp3"); }, Decoded{"mpegaudio"}},
        {"Wav", [](auto& d) { return ts::MakeWav(d.path(), "a.wav", ShortTone()).string(); }, Decoded{"sndfile"}},
        {"WavNamedMp3", [](auto& d) { return ts::MakeWav(d.path(), "a.mp3", ShortTone()).string(); },
         Decoded{"sndfile"}},
        {"Aiff",
         [](auto& d) { return ts::MakeSoundFile(d.path(), "a.aiff", ShortTone(), ts::SoundFileKind::Aiff).string(); },
         Decoded{"sndfile"}},
        {"Flac",
         [](auto& d) { return ts::MakeSoundFile(d.path(), "a.flac", ShortTone(), ts::SoundFileKind::Flac).string(); },
         Decoded{"flac"}},
        {"OggVorbis",
         [](auto& d) {
             return ts::MakeSoundFile(d.path(), "a.ogg", ShortTone(), ts::SoundFileKind::OggVorbis).string();
         },
         Decoded{"vorbis"}},
        {"Id3v2TaggedFlac",
         [](auto& d) {
             auto bytes = Id3v2Tag(d);
             const auto flac =
                 ts::ReadBytes(ts::MakeSoundFile(d.path(), "a.flac", ShortTone(), ts::SoundFileKind::Flac));
             bytes.insert(bytes.end(), flac.begin(), flac.end());
             return ts::WriteBytes(d.path(), "tagged.flac", bytes).string();
         },
         Decoded{"flac"}},
        {"OggOpus",
         [](auto& d) {
             return ts::MakeSoundFile(d.path(), "a.opus", ShortTone(48000), ts::SoundFileKind::OggOpus).string();
         },
         Decoded{"sndfile"}},
        {"FlacFromItsFirstFrame",
         [](auto& d) { return ts::MakeFlacFromItsFirstFrame(Flac(d), d.path(), "cut.flac").string(); },
         Decoded{"flac"}},
        // A valid frame header with no second one after it, where the bytes could hold it.
        {"RandomBytesAfterAFlacFrameHeader",
         [](auto& d) {
             const auto frames = ts::ReadBytes(ts::MakeFlacFromItsFirstFrame(Flac(d), d.path(), "cut.flac"));
             auto bytes = ts::ReadBytes(ts::MakeRandomBytes(d.path(), "r", 100000));
             std::copy_n(frames.begin(), kFlacFrameHeader, bytes.begin());
             return ts::WriteBytes(d.path(), "noise.flac", bytes).string();
         },
         Fails{Kind::NotAudio, kNotAudio}},
        {"OggVorbisAfterJunk",
         [](auto& d) { return ts::MakeJunkPrefixed(Ogg(d), d.path(), "junk.ogg", 3000).string(); }, Decoded{"vorbis"}},
        {"OggVorbisAfterTheCapturePatternRepeated",
         [](auto& d) { return ts::MakeCapturePatternPrefixed(Ogg(d), d.path(), "OggSOggS.ogg", 12).string(); },
         Decoded{"vorbis"}},
        {"OggOpusAfterJunk",
         [](auto& d) {
             const auto opus = ts::MakeSoundFile(d.path(), "a.opus", ShortTone(48000), ts::SoundFileKind::OggOpus);
             return ts::MakeJunkPrefixed(opus, d.path(), "junk.opus", 3000).string();
         },
         Decoded{"sndfile"}},
        {"TextNamedMp3", [](auto& d) { return ts::MakeTextFile(d.path(), "notes.mp3").string(); },
         Fails{Kind::NotAudio, kNotAudio}},
        {"RandomBytes", [](auto& d) { return ts::MakeRandomBytes(d.path(), "noise.mp3", 100000).string(); },
         Fails{Kind::NotAudio, kNotAudio}},
        {"ZeroBytes", [](auto& d) { return ts::MakeZeroBytes(d.path(), "empty.mp3").string(); },
         Fails{Kind::Damaged, "the file is empty"}},
        {"Id3v2TagAndNothingElse",
         [](auto& d) { return ts::WriteBytes(d.path(), "tag-only.mp3", Id3v2Tag(d)).string(); },
         Fails{Kind::Damaged, "no playable MPEG audio"}},
        {"OggSignatureThenJunk",
         [](auto& d) {
             auto bytes = ts::ReadBytes(ts::MakeRandomBytes(d.path(), "r", 5000));
             std::copy_n("OggS", 4, bytes.begin());
             return ts::WriteBytes(d.path(), "broken.ogg", bytes).string();
         },
         Fails{Kind::Damaged, "this Ogg file cannot be played"}},
        // libvorbisfile itself refuses it, as oggdec does (and keeps 8 bytes of its own: lsan.supp).
        {"OggVorbisChainedToAStreamCutAfterItsFirstPage",
         [](auto& d) { return ts::MakeOggChainedToACutStream(Ogg(d), d.path(), "chained.ogg").string(); },
         Fails{Kind::Damaged, "this Ogg file cannot be played"}},
        {"MissingFile", [](auto& d) { return (d / "nowhere.mp3").string(); },
         Fails{Kind::FileMissing, "does not exist"}},
        {"MissingFolder", [](auto& d) { return (d / "gone" / "a.mp3").string(); },
         Fails{Kind::FileMissing, "does not exist"}},
        {"EmptyName", [](auto&) { return std::string(); }, Fails{Kind::FileMissing, "No file name was given"}},
        {"Directory", [](auto& d) { return d.path().string(); }, Fails{Kind::IsDirectory, "is a folder"}},
        {"NamedPipe",
         [](auto& d) {
             const auto path = (d / "pipe.mp3").string();
             ::mkfifo(path.c_str(), 0600);
             return path;
         },
         Fails{Kind::NotAudio, "device or pipe"}},
    };
}

// GoogleTest finds this by argument type and prints the case's name in place of a dump of its
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own; it only carries the case to the test.
class DecoderChoice : public testing::TestWithParam<Case> {};

TEST_P(DecoderChoice, IsDecidedByTheBytes)
{
    const Case& c = GetParam();
    ts::TempDir dir;
    const std::string path = c.make(dir);
    mci::Player player;
    if (const auto* decoded = std::get_if<Decoded>(&c.expected)) {
        ASSERT_NO_THROW(player.Open(path));
        EXPECT_EQ(player.CurrentMode(), mci::Mode::Stopped);
        EXPECT_GT(player.LengthMs(), 0);
        EXPECT_EQ(mci::OpenMedia(path).decoder_name, decoded->decoder);
        return;
    }
    const Fails& fails = std::get<Fails>(c.expected);
    try {
        player.Open(path);
        FAIL() << "opened " << path;
    } catch (const mci::Error& e) {
        EXPECT_EQ(e.Kind(), fails.kind) << e.what();
        EXPECT_NE(std::string(e.what()).find(fails.text), std::string::npos) << e.what();
        if (!path.empty()) {
            EXPECT_TRUE(NamesNoFile(e.what(), path)) << "names the file: " << e.what();
        }
    }
    EXPECT_EQ(player.CurrentMode(), mci::Mode::NotReady);
}

// Each case runs as a test of its own, for example
// Fixtures/DecoderChoice.IsDecidedByTheBytes/CbrMp3, and can be picked out by that name.
INSTANTIATE_TEST_SUITE_P(Fixtures, DecoderChoice, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Root reads every file, so as root the test runs again as nobody.
TEST(DecoderChoiceAsUser, UnreadableFileIsNoPermission)
{
    if (ts::RanAsNobody())
        return;
    ts::TempDir dir;
    const std::string path = ts::MakeMp3(dir.path(), "locked.mp3", ShortTone()).string();
    ::chmod(path.c_str(), 0);
    try {
        mci::Player player;
        player.Open(path);
        ADD_FAILURE() << "an unreadable file opened";
    } catch (const mci::Error& e) {
        EXPECT_EQ(e.Kind(), Kind::NoPermission) << e.what();
        EXPECT_NE(std::string(e.what()).find("permission denied"), std::string::npos) << e.what();
        EXPECT_TRUE(NamesNoFile(e.what(), path)) << e.what();
    }
}

} // namespace
