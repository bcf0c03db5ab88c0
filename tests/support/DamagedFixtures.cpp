#include <random>
#include <stdexcept>

#include "tests/support/Fixtures.h"
#include "tests/support/MpegFrames.h"

namespace test_support {
namespace {

// The standard fixes the output of mt19937, so a seed gives the same bytes on each platform and a
// failure can be repeated. Each byte is the low eight bits of one draw.
std::vector<std::uint8_t> RandomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

// Where a FLAC's first audio frame begins: past "fLaC" and its metadata blocks,
// each a byte (the last block's with its top bit set) and a 24-bit length.
std::size_t FlacAudioStart(const std::vector<std::uint8_t>& bytes)
{
    std::size_t at = 4;
    for (;;) {
        if (at + 4 > bytes.size())
            throw std::runtime_error("FLAC metadata runs past the end of the file");
        const bool last = bytes[at] & 0x80;
        // The length leaves out the block's own 4-byte header. A STREAMINFO block of 34 bytes (00
        // 00 22) at offset 4 thus moves on to 4 + 4 + 34 = 42.
        at += 4 + (std::size_t(bytes[at + 1]) << 16 | std::size_t(bytes[at + 2]) << 8 | bytes[at + 3]);
        if (last)
            return at;
    }
}

// A copy of file whose middle is overwritten with fill.
fs::path WithMiddle(const fs::path& file, const fs::path& dir, const std::string& name,
                    const std::vector<std::uint8_t>& fill)
{
    auto content = ReadBytes(file);
    // With three times the length of the fill, at least one such length stays intact on either
    // side: 100 bytes in a file of 300 replace those from 100 to 199.
    if (content.size() < fill.size() * 3)
        throw std::runtime_error("too short to overwrite its middle: " + file.string());
    std::copy(fill.begin(), fill.end(),
              content.begin() + static_cast<std::ptrdiff_t>((content.size() - fill.size()) / 2));
    return WriteBytes(dir, name, content);
}

// The prefix is taken by value because it grows into the whole new file.
fs::path Prefixed(const fs::path& file, const fs::path& dir, const std::string& name, std::vector<std::uint8_t> prefix)
{
    const auto original = ReadBytes(file);
    prefix.insert(prefix.end(), original.begin(), original.end());
    return WriteBytes(dir, name, prefix);
}

// Where an Ogg file's first page with a granule position past 0 (one that
// carries audio) begins: the header pages all have granule position 0.
std::size_t OggFirstAudioPage(const std::vector<std::uint8_t>& bytes)
{
    std::size_t at = 0;
    while (at + 27 <= bytes.size()) {
        std::uint64_t granule = 0;
        // The granule position is 64 bits at offset 6, low byte first, so the loop goes from the
        // highest byte down.
        for (int i = 7; i >= 0; --i)
            granule = granule << 8 | bytes[at + 6 + static_cast<std::size_t>(i)];
        if (granule != 0)
            return at;
        const std::size_t segments = bytes[at + 26];
        std::size_t body = 0;
        // A page's body is as long as the sum of its segment table. Two segments of 255 and 10
        // give a page of 27 + 2 + 265 = 294 bytes.
        for (std::size_t i = 0; i < segments; ++i)
            body += bytes[at + 27 + i];
        at += 27 + segments + body;
    }
    throw std::runtime_error("no Ogg page carries audio");
}

// The CRC of an Ogg page: polynomial 0x04c11db7, unreflected, over the page with its CRC field zero.
std::uint32_t OggPageCrc(const std::uint8_t* page, std::size_t size)
{
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<std::uint32_t>(i >= 22 && i < 26 ? 0 : page[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

} // namespace

fs::path MakeFlacWithoutFrames(const fs::path& flac, const fs::path& dir, const std::string& name)
{
    auto bytes = ReadBytes(flac);
    // Cuts exactly where the metadata ends, so STREAMINFO still describes audio that does not
    // follow.
    bytes.resize(FlacAudioStart(bytes));
    return WriteBytes(dir, name, bytes);
}

fs::path MakeFlacFromItsFirstFrame(const fs::path& flac, const fs::path& dir, const std::string& name)
{
    const auto bytes = ReadBytes(flac);
    // The result has neither the "fLaC" marker nor any metadata; it begins with a frame header.
    return WriteBytes(dir, name, {bytes.begin() + static_cast<std::ptrdiff_t>(FlacAudioStart(bytes)), bytes.end()});
}

// STREAMINFO is the first block, 34 bytes after its 4-byte header.
fs::path MakeFlacWithoutStreamInfo(const fs::path& flac, const fs::path& dir, const std::string& name)
{
    auto bytes = ReadBytes(flac);
    constexpr std::size_t kStreamInfo = 4;
    // The top bit marks the last block. If STREAMINFO had it, erasing the block would leave no
    // metadata at all behind the marker.
    if (bytes.at(kStreamInfo) & 0x80)
        throw std::runtime_error("no metadata block but STREAMINFO in " + flac.string());
    bytes.erase(bytes.begin() + kStreamInfo, bytes.begin() + kStreamInfo + 4 + 34);
    return WriteBytes(dir, name, bytes);
}

fs::path MakeFlacCutInItsFirstFrames(const fs::path& flac, const fs::path& dir, const std::string& name)
{
    auto bytes = ReadBytes(flac);
    // A few frames of a 44.1 kHz stereo tone, and part of the next.
    constexpr std::size_t kIntoTheAudio = 10000;
    // The source needs more than this much audio, since resize would otherwise append zeros
    // instead of cutting.
    bytes.resize(FlacAudioStart(bytes) + kIntoTheAudio);
    return WriteBytes(dir, name, bytes);
}

fs::path MakeFlacWithoutLength(const fs::path& flac, const fs::path& dir, const std::string& name)
{
    auto bytes = ReadBytes(flac);
    // STREAMINFO follows "fLaC" and its block header; its sample count is the
    // low 36 bits of the eight bytes after the frame sizes.
    constexpr std::size_t kCount = 4 + 4 + 10;
    // The count starts in the low half of this byte; the high half belongs to the bits per sample
    // and is kept. With the four bytes after it cleared as well, all 36 bits are zero, which in
    // FLAC means an unknown length.
    bytes.at(kCount + 3) &= 0xF0;
    std::fill(bytes.begin() + kCount + 4, bytes.begin() + kCount + 8, 0);
    return WriteBytes(dir, name, bytes);
}

fs::path MakeOggWithoutAudio(const fs::path& ogg, const fs::path& dir, const std::string& name)
{
    auto bytes = ReadBytes(ogg);
    // The cut falls on a page boundary, so the header pages stay whole.
    bytes.resize(OggFirstAudioPage(bytes));
    return WriteBytes(dir, name, bytes);
}

fs::path MakeOggChainedToACutStream(const fs::path& ogg, const fs::path& dir, const std::string& name)
{
    auto bytes = ReadBytes(ogg);
    const std::size_t segments = bytes.at(26);
    std::size_t size = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i)
        size += bytes.at(27 + i);
    std::vector<std::uint8_t> page(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    page[14] ^= 1; // another serial number: a stream of its own
    const std::uint32_t crc = OggPageCrc(page.data(), page.size());
    for (int i = 0; i < 4; ++i)
        page[22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    bytes.insert(bytes.end(), page.begin(), page.end());
    return WriteBytes(dir, name, bytes);
}

fs::path MakeCutShort(const fs::path& file, const fs::path& dir, const std::string& name, double fraction)
{
    auto bytes = ReadBytes(file);
    // The fraction should lie between 0 and 1. The size is rounded down: half of 1001 bytes is
    // 500.
    bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * fraction));
    return WriteBytes(dir, name, bytes);
}

fs::path MakeZeroBytes(const fs::path& dir, const std::string& name) { return WriteBytes(dir, name, {}); }

fs::path MakeRandomBytes(const fs::path& dir, const std::string& name, std::size_t size, std::uint32_t seed)
{
    return WriteBytes(dir, name, RandomBytes(size, seed));
}

fs::path MakeTextFile(const fs::path& dir, const std::string& name)
{
    const std::string text = "Shopping list\n- bread\n- milk\n- a new pair of headphones\n"
                             "This is a plain text file that only has the name of a song.\n";
    return WriteBytes(dir, name, {text.begin(), text.end()});
}

fs::path MakeTruncatedMidFrame(const fs::path& mp3, const fs::path& dir, const std::string& name)
{
    auto bytes = ReadBytes(mp3);
    const auto frames = FindMpegFrames(bytes);
    if (frames.size() < 3)
        throw std::runtime_error("too few frames to truncate " + mp3.string());
    // With 100 frames this is the one at index 66; with the minimum of 3 it is the last, at index
    // 2.
    const MpegFrame& cut = frames[frames.size() * 2 / 3];
    // Half the frame stays, so its header still announces bytes that are missing.
    bytes.resize(cut.offset + cut.size / 2);
    return WriteBytes(dir, name, bytes);
}

fs::path MakeOverwrittenMiddle(const fs::path& mp3, const fs::path& dir, const std::string& name, std::size_t bytes,
                               std::uint32_t seed)
{
    return WithMiddle(mp3, dir, name, RandomBytes(bytes, seed));
}

fs::path MakeZeroedMiddle(const fs::path& file, const fs::path& dir, const std::string& name, std::size_t bytes)
{
    return WithMiddle(file, dir, name, std::vector<std::uint8_t>(bytes, 0));
}

fs::path MakeJunkPrefixed(const fs::path& file, const fs::path& dir, const std::string& name, std::size_t bytes)
{
    // The fixed seed keeps the junk the same from run to run.
    return Prefixed(file, dir, name, RandomBytes(bytes, 7));
}

fs::path MakeCapturePatternPrefixed(const fs::path& file, const fs::path& dir, const std::string& name,
                                    std::size_t bytes)
{
    std::vector<std::uint8_t> pattern(bytes);
    // Repeats the four characters that open an Ogg page, so a reader searching for them meets many
    // false starts before the real one. Ten bytes give "OggSOggSOg".
    for (std::size_t i = 0; i < bytes; ++i)
        pattern[i] = static_cast<std::uint8_t>("OggS"[i % 4]);
    return Prefixed(file, dir, name, pattern);
}

fs::path MakeZeroPadded(const fs::path& file, const fs::path& dir, const std::string& name, std::size_t bytes)
{
    auto content = ReadBytes(file);
    content.resize(content.size() + bytes, 0);
    return WriteBytes(dir, name, content);
}

fs::path MakeStartingMidPage(const fs::path& file, const fs::path& dir, const std::string& name, std::size_t bytes)
{
    const auto original = ReadBytes(file);
    // Without this check the iterator below would point before the start of the data.
    if (original.size() < bytes)
        throw std::runtime_error("shorter than the part of a page asked for: " + file.string());
    // The file's own tail goes in front of the complete file, as if a stream had been joined
    // partway through a page.
    return Prefixed(file, dir, name, {original.end() - static_cast<std::ptrdiff_t>(bytes), original.end()});
}

} // namespace test_support
