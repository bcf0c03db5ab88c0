/*
 * Makes MP3 fixtures by writing a tone as WAV, running lame on it and, where asked, splicing
 * hand-built APEv2 and Lyrics3v2 tags into the result. The ID3 tags come from lame itself through
 * its arguments; the other two are added afterwards by reading the file back and rewriting it. The
 * byte readers and writers at the end serve the other fixture makers too.
 */
#include <fstream>
#include <stdexcept>

#include "tests/support/Fixtures.h"
#include "tests/support/MpegFrames.h"
#include "tests/support/Tool.h"

namespace test_support {
namespace {

void AppendLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// An item is its value's length, its flags, the key ended by a zero byte, then the value. The
// length leaves out the key, so that zero is what tells a reader where the value begins.
void AppendApeItem(std::vector<std::uint8_t>& out, const std::string& key, const std::vector<std::uint8_t>& value)
{
    AppendLittleEndian32(out, static_cast<std::uint32_t>(value.size()));
    AppendLittleEndian32(out, 0);
    out.insert(out.end(), key.begin(), key.end());
    out.push_back(0);
    out.insert(out.end(), value.begin(), value.end());
}

// A footer-only APEv2 tag (the header is optional, and decoders that look
// for it miss such tags), with an item holding real frames of the stream:
// anything that decodes the tag as audio plays those frames again.
std::vector<std::uint8_t> ApeTag(const std::vector<std::uint8_t>& mp3)
{
    const auto frames = FindMpegFrames(mp3);
    // The copy runs from the start of frame 2 to the start of frame 5, three whole frames, so
    // index 5 must exist.
    if (frames.size() < 6)
        throw std::runtime_error("too few frames for an APE tag fixture");
    const auto copy_begin = mp3.begin() + static_cast<std::ptrdiff_t>(frames[2].offset);
    const auto copy_end = mp3.begin() + static_cast<std::ptrdiff_t>(frames[5].offset);
    std::vector<std::uint8_t> items;
    AppendApeItem(items, "Title", {'T', 'o', 'n', 'e'});
    AppendApeItem(items, "Cover Art (Front)", std::vector<std::uint8_t>(copy_begin, copy_end));
    std::vector<std::uint8_t> tag = items;
    const std::string preamble = "APETAGEX";
    tag.insert(tag.end(), preamble.begin(), preamble.end());
    AppendLittleEndian32(tag, 2000);
    // The size counts the items and this 32-byte footer: 8 for the preamble, four 4-byte numbers
    // and 8 reserved bytes.
    AppendLittleEndian32(tag, static_cast<std::uint32_t>(items.size() + 32));
    // The number of items, to be kept in step with the AppendApeItem calls above.
    AppendLittleEndian32(tag, 2);
    AppendLittleEndian32(tag, 0); // flags: no header
    tag.insert(tag.end(), 8, 0);
    return tag;
}

std::vector<std::uint8_t> Lyrics3Tag()
{
    const std::string fields = "LYRICSBEGIN"
                               "IND00003110"
                               "LYR00016[00:00]a tone";
    std::string size = std::to_string(fields.size());
    // The size is six digits and counts from LYRICSBEGIN up to the size itself: these 43 bytes
    // give 000043. A reader coming from the end of the file uses it to find the start.
    size.insert(0, 6 - size.size(), '0');
    const std::string tag = fields + size + "LYRICS200";
    return {tag.begin(), tag.end()};
}

// Free format wins over VBR, and VBR over CBR, when several are set. The bitrate is not passed for
// VBR, nor the quality for the other two.
std::vector<std::string> LameArguments(const Mp3Encoding& encoding)
{
    std::vector<std::string> args = {"lame", "--quiet", "--noreplaygain"};
    if (encoding.free_format) {
        args.insert(args.end(), {"--freeformat", "-b", std::to_string(encoding.kbps)});
    } else if (encoding.vbr) {
        args.insert(args.end(), {"-V", std::to_string(encoding.vbr_quality)});
    } else {
        args.insert(args.end(), {"--cbr", "-b", std::to_string(encoding.kbps)});
    }
    if (!encoding.info_header)
        args.push_back("-t");
    if (encoding.id3v2)
        args.insert(args.end(), {"--id3v2-only", "--pad-id3v2-size", "4096", "--tt", "Tone"});
    if (encoding.id3v1)
        args.insert(args.end(), {"--id3v1-only", "--tt", "Tone"});
    return args;
}

} // namespace

// The WAV is only a stepping stone, kept under a name derived from the result's and removed after
// the encode.
fs::path MakeMp3(const fs::path& dir, const std::string& name, const ToneShape& tone, const Mp3Encoding& encoding)
{
    const fs::path wav = MakeWav(dir, name + ".source.wav", tone);
    const fs::path mp3 = dir / name;
    auto args = LameArguments(encoding);
    args.insert(args.end(), {wav.string(), mp3.string()});
    RunTool(args);
    fs::remove(wav);
    if (encoding.ape || encoding.lyrics3) {
        auto bytes = ReadBytes(mp3);
        // The frames to copy are looked up in the stream before any tag is inserted.
        std::vector<std::uint8_t> tags = encoding.ape ? ApeTag(bytes) : std::vector<std::uint8_t>{};
        if (encoding.lyrics3) {
            const auto lyrics = Lyrics3Tag();
            tags.insert(tags.end(), lyrics.begin(), lyrics.end());
        }
        // These go before an ID3v1 tag, which must stay the last 128 bytes.
        const auto at = bytes.end() - (encoding.id3v1 ? 128 : 0);
        bytes.insert(at, tags.begin(), tags.end());
        WriteBytes(dir, name, bytes);
    }
    return mp3;
}

// An empty file gives an empty vector; one that cannot be opened throws.
std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces a file already there, which lets MakeMp3 write its tagged bytes back over the encode
// they came from.
fs::path WriteBytes(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const fs::path path = dir / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

} // namespace test_support
