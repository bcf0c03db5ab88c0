// What a file's tags say of its track, read when it is opened: real files
// tagged by their own encoders (lame, flac, oggenc), tags built here byte by
// byte where no tool writes them (ID3v2.2 and 2.4, APEv2, a WAV's INFO list),
// and hostile tags that must give nothing rather than garbage, and cost no
// more to read than a small tag, however much they claim or hold.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mci/Error.h"
#include "mci/decoders/OpenMedia.h"

#include "tests/mci/PlayerHarness.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tool.h"
#include "tests/support/Wait.h"

namespace {

namespace ts = test_support;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const ts::ToneShape kTone{440.0, 1.0, 44100, 2, 0.5};

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes BigEndian(std::uint32_t value, int bytes)
{
    Bytes out;
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return out;
}

Bytes LittleEndian32(std::uint32_t value)
{
    Bytes out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return out;
}

Bytes SyncSafe(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value >> 21 & 0x7F), static_cast<std::uint8_t>(value >> 14 & 0x7F),
            static_cast<std::uint8_t>(value >> 7 & 0x7F), static_cast<std::uint8_t>(value & 0x7F)};
}

// A frame of ID3v2.2 (three-letter names), 2.3 or 2.4.
Bytes Frame(int version, std::string_view id, const Bytes& body, std::uint8_t format = 0)
{
    if (version == 2)
        return Text(id) + BigEndian(static_cast<std::uint32_t>(body.size()), 3) + body;
    const Bytes size = version == 4 ? SyncSafe(static_cast<std::uint32_t>(body.size()))
                                    : BigEndian(static_cast<std::uint32_t>(body.size()), 4);
    return Text(id) + size + Bytes{0, format} + body;
}

Bytes Tag(int version, const Bytes& frames, std::uint32_t claimed = 0, std::uint8_t flags = 0)
{
    const Bytes padding(64, 0);
    const auto size = claimed ? claimed : static_cast<std::uint32_t>(frames.size() + padding.size());
    return Text("ID3") + Bytes{static_cast<std::uint8_t>(version), 0, flags} + SyncSafe(size) + frames + padding;
}

Bytes Utf16(std::u16string_view text, bool bom = true)
{
    Bytes out = bom ? Bytes{0xFF, 0xFE} : Bytes{};
    for (const char16_t unit : text)
        out.insert(out.end(), {static_cast<std::uint8_t>(unit & 0xFF), static_cast<std::uint8_t>(unit >> 8)});
    return out;
}

Bytes ApeTag(const std::vector<std::pair<std::string, Bytes>>& items)
{
    Bytes body;
    for (const auto& [key, value] : items)
        body = body + LittleEndian32(static_cast<std::uint32_t>(value.size())) + LittleEndian32(0) + Text(key) +
               Bytes{0} + value;
    const auto size = static_cast<std::uint32_t>(body.size() + 32);
    return body + Text("APETAGEX") + LittleEndian32(2000) + LittleEndian32(size) +
           LittleEndian32(static_cast<std::uint32_t>(items.size())) + LittleEndian32(0) + Bytes(8, 0);
}

Bytes Id3v1(std::string_view title, std::string_view artist, std::string_view album, int track)
{
    const auto field = [](std::string_view text, std::size_t size) {
        Bytes out = Text(text.substr(0, size));
        out.resize(size, 0);
        return out;
    };
    return Text("TAG") + field(title, 30) + field(artist, 30) + field(album, 30) + Text("2027") + field("", 28) +
           Bytes{0, static_cast<std::uint8_t>(track), 12};
}

Bytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

fs::path Write(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

class Tags : public ::testing::Test {
protected:
    // An MP3 with no tags: the audio the built tags are put around.
    const Bytes& Audio()
    {
        if (audio_.empty())
            audio_ = ReadAll(ts::MakeMp3(dir.path(), "plain.mp3", kTone));
        return audio_;
    }

    fs::path Lame(const std::string& name, std::vector<std::string> tags)
    {
        const fs::path wav = ts::MakeWav(dir.path(), "source.wav", kTone);
        std::vector<std::string> args{"lame", "--quiet"};
        args.insert(args.end(), tags.begin(), tags.end());
        args.insert(args.end(), {wav.string(), (dir / name).string()});
        ts::RunTool(args);
        return dir / name;
    }

    mci::Tags Open(const fs::path& path) { return mci::OpenMedia(path.string()).tags; }

    ts::TempDir dir;
    Bytes audio_;
};

mci::Tags Expected(std::string title, std::vector<std::string> artists, std::string album, int track)
{
    return {std::move(title), std::move(artists), std::move(album), track};
}

void ExpectTags(const mci::Tags& got, const mci::Tags& want, const std::string& what)
{
    EXPECT_EQ(got.title, want.title) << what;
    EXPECT_EQ(got.artists, want.artists) << what;
    EXPECT_EQ(got.album, want.album) << what;
    EXPECT_EQ(got.track, want.track) << what;
}

TEST_F(Tags, LameWritesThemAndEachOfItsTagKindsIsRead)
{
    const std::vector<std::string> fields{"--tt", "Night Song",  "--ta", "The Band",
                                          "--tl", "First Album", "--tn", "7/12"};
    const struct {
        const char* kind;
        std::vector<std::string> options;
    } cases[] = {
        {"ID3v2 and ID3v1", {"--add-id3v2"}},
        {"ID3v2 alone", {"--id3v2-only"}},
        {"ID3v1 alone", {"--id3v1-only"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), fields.begin(), fields.end());
        ExpectTags(Open(Lame("tagged.mp3", args)), Expected("Night Song", {"The Band"}, "First Album", 7), c.kind);
    }
}

TEST_F(Tags, Id3v2TextInUtf16AndLatin1BecomesUtf8)
{
    // lame takes its arguments as the locale's bytes: UTF-8 here, written out as UTF-16.
    const auto utf16 = Lame("utf16.mp3", {"--id3v2-only", "--id3v2-utf16", "--tt", "夜曲", "--ta", "Zoë Ångström"});
    ExpectTags(Open(utf16), Expected("夜曲", {"Zoë Ångström"}, "", 0), "lame's UTF-16");

    const Bytes v22 = Tag(2, Frame(2, "TT2", Bytes{0} + Text("Caf\xe9")) + Frame(2, "TP1", Bytes{1} + Utf16(u"Ünal")) +
                                 Frame(2, "TAL", Bytes{0} + Text("Old")) + Frame(2, "TRK", Bytes{0} + Text("03")));
    ExpectTags(Open(Write(dir / "v22.mp3", v22 + Audio())), Expected("Café", {"Ünal"}, "Old", 3), "ID3v2.2");

    const Bytes v24 = Tag(4, Frame(4, "TIT2", Bytes{3} + Text("Ωmega")) +
                                 Frame(4, "TPE1", Bytes{3} + Text("One") + Bytes{0} + Text("Two")) +
                                 Frame(4, "TALB", Bytes{2, 0, 'B', 0, 'E'}));
    ExpectTags(Open(Write(dir / "v24.mp3", v24 + Audio())), Expected("Ωmega", {"One", "Two"}, "BE", 0),
               "ID3v2.4: UTF-8, two artists, UTF-16BE");
}

TEST_F(Tags, UnsynchronisedAndFlaggedFramesAreUndoneOrPassedOver)
{
    // 0xFF in Latin-1 is ÿ: unsynchronisation puts a 0x00 after it.
    const Bytes unsynced = Tag(3, Frame(3, "TIT2", Bytes{0} + Text("\xff") + Bytes{0} + Text("es")), 0, 0x80);
    ExpectTags(Open(Write(dir / "unsync3.mp3", unsynced + Audio())), Expected("ÿes", {}, "", 0),
               "2.3, unsynchronised whole");

    // An extended header before the frames: 2.3 counts its size without the size itself, 2.4 with it.
    const Bytes extended3 = Bytes{0, 0, 0, 6, 0, 0, 0, 0, 0, 0} + Frame(3, "TIT2", Bytes{0} + Text("Ext3"));
    ExpectTags(Open(Write(dir / "ext3.mp3", Tag(3, extended3, 0, 0x40) + Audio())), Expected("Ext3", {}, "", 0),
               "2.3 with an extended header");
    const Bytes extended4 = SyncSafe(6) + Bytes{1, 0} + Frame(4, "TIT2", Bytes{3} + Text("Ext4"));
    ExpectTags(Open(Write(dir / "ext4.mp3", Tag(4, extended4, 0, 0x40) + Audio())), Expected("Ext4", {}, "", 0),
               "2.4 with an extended header");

    const Bytes frames = Frame(4, "TIT2", Bytes{0, 0, 0, 5} + Bytes{0} + Text("\xff") + Bytes{0} + Text("ab"), 0x03) +
                         Frame(4, "TPE1", Bytes{0} + Text("Hidden"), 0x08) + Frame(4, "TALB", Bytes{7} + Text("x"));
    ExpectTags(Open(Write(dir / "flags4.mp3", Tag(4, frames) + Audio())), Expected("ÿab", {}, "", 0),
               "2.4: a frame unsynchronised with its length given; a compressed one; an unknown encoding");
}

TEST_F(Tags, ApeAndId3v1AtTheEndFillWhatTheTagBeforeThemLeftOut)
{
    const Bytes ape = ApeTag({{"Cover Art (Front)", Bytes(5000, 0xFF)},
                              {"TITLE", Text("Ape Title")},
                              {"Artist", Text("Ape One") + Bytes{0} + Text("Ape Two")},
                              {"Track", Text("4")}});
    const Bytes v1 = Id3v1("V1 Title", "V1 Artist", "V1 Album", 9);
    ExpectTags(Open(Write(dir / "ape.mp3", Audio() + ape + v1)),
               Expected("Ape Title", {"Ape One", "Ape Two"}, "V1 Album", 4), "APEv2 before ID3v1");
    ExpectTags(Open(Write(dir / "ape-only.mp3", Audio() + ape)), Expected("Ape Title", {"Ape One", "Ape Two"}, "", 4),
               "APEv2 alone");

    const Bytes v2 = Tag(3, Frame(3, "TIT2", Bytes{0} + Text("V2 Title")));
    ExpectTags(Open(Write(dir / "both.mp3", v2 + Audio() + v1)), Expected("V2 Title", {"V1 Artist"}, "V1 Album", 9),
               "ID3v2 first, ID3v1 after it");
}

TEST_F(Tags, ContainersGiveTheirOwnComments)
{
    const fs::path wav = ts::MakeWav(dir.path(), "source.wav", kTone);
    ts::RunTool({"flac", "--silent", "-T", "TITLE=Flac Title", "-T", "ARTIST=A", "-T", "artist=B", "-T",
                 "Album=Flac Album", "-T", "TRACKNUMBER=2", "-o", (dir / "t.flac").string(), wav.string()});
    ExpectTags(Open(dir / "t.flac"), Expected("Flac Title", {"A", "B"}, "Flac Album", 2), "FLAC");

    ts::RunTool({"oggenc", "--quiet", "-t", "Ogg Title", "-a", "Ogg Artist", "-l", "Ogg Album", "-N", "11", "-o",
                 (dir / "t.ogg").string(), wav.string()});
    ExpectTags(Open(dir / "t.ogg"), Expected("Ogg Title", {"Ogg Artist"}, "Ogg Album", 11), "Ogg Vorbis");

    // A WAV's LIST INFO chunk after its data, its RIFF size grown to hold it; Latin-1 as Windows writes it.
    Bytes riff = ReadAll(wav);
    const auto sub = [](std::string_view id, std::string_view text) {
        Bytes value = Text(text) + Bytes{0};
        if (value.size() % 2)
            value.push_back(0);
        return Text(id) + LittleEndian32(static_cast<std::uint32_t>(value.size())) + value;
    };
    const Bytes info = Text("INFO") + sub("INAM", "Wav Title") + sub("IART", "Bj\xf6rk") + sub("IPRD", "Wav Album");
    riff = riff + Text("LIST") + LittleEndian32(static_cast<std::uint32_t>(info.size())) + info;
    const Bytes riff_size = LittleEndian32(static_cast<std::uint32_t>(riff.size() - 8));
    std::copy(riff_size.begin(), riff_size.end(), riff.begin() + 4);
    ExpectTags(Open(Write(dir / "info.wav", riff)), Expected("Wav Title", {"Björk"}, "Wav Album", 0), "WAV INFO");
}

std::int64_t BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

TEST_F(Tags, AHundredMegabytePictureIsSteppedOverNotRead)
{
    constexpr std::uint32_t kPicture = 100u << 20;
    const Bytes title = Frame(4, "TIT2", Bytes{3} + Text("After The Picture"));
    const fs::path path = dir / "picture.mp3";
    {
        // The picture's bytes are a hole in the file: nothing is written for them.
        std::ofstream out(path, std::ios::binary);
        const Bytes head = Tag(4, {}, kPicture + 10 + static_cast<std::uint32_t>(title.size()) + 64);
        const Bytes picture_header = Text("APIC") + SyncSafe(kPicture) + Bytes{0, 0};
        const auto put = [&](const Bytes& bytes) {
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        };
        put(Bytes(head.begin(), head.begin() + 10));
        put(picture_header);
        out.seekp(kPicture, std::ios::cur);
        put(title + Bytes(64, 0) + Audio());
    }
    const std::int64_t before = BytesReadSoFar();
    const mci::Tags tags = Open(path);
    const std::int64_t read = BytesReadSoFar() - before;
    EXPECT_EQ(tags.title, "After The Picture");
    EXPECT_LT(read, 4 << 20) << "opening read " << read << " bytes of a file whose tag holds a 100 MB picture";
}

TEST_F(Tags, HostileOrBrokenTagsGiveNoTextAndTheFileStillOpens)
{
    const std::string long_title(2000, 'x');
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"a frame larger than its tag", Tag(3, Text("TIT2") + BigEndian(100000, 4) + Bytes{0, 0, 0} + Text("Cut"))},
        {"UTF-8 that is not", Tag(4, Frame(4, "TIT2", Bytes{3} + Text("bad \xc3\x28 text")))},
        {"an overlong UTF-8 slash", Tag(4, Frame(4, "TIT2", Bytes{3} + Text("a\xc0\xaf")))},
        {"UTF-16 with an unpaired surrogate", Tag(3, Frame(3, "TIT2", Bytes{1} + Utf16(u"ab\xd800")))},
        {"control characters", Tag(3, Frame(3, "TIT2", Bytes{0} + Text("line\nbreak\x1b[31m")))},
        {"a title of 2000 characters", Tag(3, Frame(3, "TIT2", Bytes{0} + Text(long_title)))},
        {"an empty text frame", Tag(3, Frame(3, "TIT2", {}))},
        {"a frame name that is no name", Tag(3, Text("ti\x01\x02") + BigEndian(3, 4) + Bytes{0, 0, 0} + Text("ab"))},
        {"an encrypted frame", Tag(3, Frame(3, "TIT2", Bytes{0} + Text("Secret"), 0x40))},
        {"a version from the future", Tag(5, Frame(4, "TIT2", Bytes{3} + Text("Future")))},
    };
    for (const auto& c : cases) {
        const fs::path path = Write(dir / "hostile.mp3", c.file + Audio());
        mci::Tags tags;
        ASSERT_NO_THROW(tags = Open(path)) << c.what;
        EXPECT_TRUE(tags.title.empty()) << c.what << ": " << tags.title;
    }
    const Bytes track = Tag(3, Frame(3, "TRCK", Bytes{0} + Text("seven")) + Frame(3, "TIT2", Bytes{0} + Text("Ok")));
    ExpectTags(Open(Write(dir / "track.mp3", track + Audio())), Expected("Ok", {}, "", 0), "a track that is no number");
    // A tag claiming 256 MB of a small file hides its audio: refused as such, as before tags were read.
    const fs::path swallowed =
        Write(dir / "swallowed.mp3", Tag(3, Frame(3, "TIT2", Bytes{0} + Text("Fits")), 0x0FFFFFFF) + Audio());
    EXPECT_THROW(Open(swallowed), mci::Error);
    const Bytes ape = ApeTag({{"Title", Text("Ape")}});
    Bytes lying = Audio() + ape;
    const Bytes huge = LittleEndian32(0x7FFFFFFF);
    std::copy(huge.begin(), huge.end(), lying.end() - 20); // the footer's tag size
    ASSERT_NO_THROW(Open(Write(dir / "ape-lies.mp3", lying))) << "an APEv2 footer claiming 2 GB";
}

TEST_F(Tags, EachFilesStreamIsNamedForWhatPlays)
{
    const Bytes two_artists = Tag(4, Frame(4, "TIT2", Bytes{3} + Text("Song")) +
                                         Frame(4, "TPE1", Bytes{3} + Text("One") + Bytes{0} + Text("Two")));
    const struct {
        std::string file;
        Bytes bytes;
        std::string name;
    } cases[] = {
        {"artists.mp3", two_artists + Audio(), "One, Two - Song"},
        {"title.mp3", Tag(3, Frame(3, "TIT2", Bytes{0} + Text("Only A Title"))) + Audio(), "Only A Title"},
        {"t\xe9st.mp3", Audio(), "t\xef\xbf\xbdst.mp3"}, // a name that is not UTF-8
    };
    mci_test::MemoryRig rig;
    for (const auto& c : cases) {
        rig.player.Open(Write(dir / c.file, c.bytes).string());
        const int opens = rig.device->Opens();
        rig.player.Play();
        ASSERT_TRUE(ts::WaitUntil([&] { return rig.device->Opens() > opens; })) << c.file << ": no output opened";
        EXPECT_EQ(rig.device->LastStreamName(), c.name) << c.file;
    }
}

} // namespace
