/*
 * Builds a long VBR file by encoding a short seed once and repeating its audio frames behind the
 * seed's own header frame. The file offset of each frame is noted while the copies are laid down,
 * and the header is then rewritten from those offsets and the final size. It is patched last
 * because its totals and checksum depend on everything before.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "tests/support/Fixtures.h"
#include "tests/support/MpegFrames.h"

namespace test_support {
namespace {

void PutBigEndian32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::uint32_t BigEndian32(const std::uint8_t* at)
{
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

// CRC-16/ARC, which the LAME tag carries over the frame's first bytes.
std::uint16_t Crc16(const std::uint8_t* data, std::size_t size)
{
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// Finds where the tag starts within the header frame. The search begins after the 4-byte MPEG
// header, as the side information before the tag varies in size with the stream's version and
// channels.
std::size_t FindXing(const std::vector<std::uint8_t>& frame)
{
    for (std::size_t at = 4; at + 4 <= frame.size(); ++at) {
        if (std::memcmp(frame.data() + at, "Xing", 4) == 0)
            return at;
    }
    throw std::runtime_error("the seed encode has no Xing header");
}

// Rewrites the Xing header (frames, bytes, seek table) and the LAME tag's
// stream length and checksum for a stream of `frames` after the header frame.
void PatchHeader(std::vector<std::uint8_t>& header, std::uint32_t frames, const std::vector<std::size_t>& offsets,
                 std::size_t total_bytes)
{
    const std::size_t xing = FindXing(header);
    // The three low flags announce the frame count, byte count and seek table. The fixed positions
    // used below hold only when all three are present, since an absent field takes no space.
    if ((BigEndian32(header.data() + xing + 4) & 7) != 7)
        throw std::runtime_error("Xing header lacks fields");
    PutBigEndian32(header.data() + xing + 8, frames);
    PutBigEndian32(header.data() + xing + 12, static_cast<std::uint32_t>(total_bytes));
    for (std::size_t i = 0; i < 100; ++i) {
        // Entry i is the position of the frame i percent into the stream, in 256ths of the file.
        // With 1000 frames, entry 50 looks up frame 500; if that starts halfway through the file,
        // the entry is 128.
        const std::size_t offset = offsets[i * offsets.size() / 100];
        header[xing + 16 + i] = static_cast<std::uint8_t>(std::min<std::size_t>(255, 256 * offset / total_bytes));
    }
    const std::size_t lame = xing + 120;
    if (std::memcmp(header.data() + lame, "LAME", 4) != 0)
        return;
    PutBigEndian32(header.data() + lame + 28, static_cast<std::uint32_t>(total_bytes));
    // Must follow every other change to the header, as it covers all bytes before the checksum
    // itself. It also expects the header to begin with the MPEG frame, which holds because the
    // seed is made without an ID3v2 tag.
    const std::uint16_t crc = Crc16(header.data(), lame + 34);
    header[lame + 34] = static_cast<std::uint8_t>(crc >> 8);
    header[lame + 35] = static_cast<std::uint8_t>(crc);
}

} // namespace

fs::path MakeLongMp3(const fs::path& dir, const std::string& name, double minutes, const ToneShape& seed)
{
    Mp3Encoding encoding;
    encoding.vbr = true;
    const fs::path seed_file = MakeMp3(dir, name + ".seed.mp3", seed, encoding);
    const auto seed_bytes = ReadBytes(seed_file);
    fs::remove(seed_file);
    const auto frames = FindMpegFrames(seed_bytes);
    if (frames.size() < 2)
        throw std::runtime_error("the seed encode has no audio frames");

    // Frame 0 is the Xing header frame, so the repeated audio starts at frame 1.
    const auto audio_begin = seed_bytes.begin() + static_cast<std::ptrdiff_t>(frames[1].offset);
    const auto audio_end = seed_bytes.begin() + static_cast<std::ptrdiff_t>(frames.back().offset + frames.back().size);
    // Rounded up to whole repeats: 10 minutes of a 7-second seed takes 86.
    const auto repeats = static_cast<std::size_t>(std::ceil(minutes * 60.0 / seed.seconds));
    std::vector<std::uint8_t> header(seed_bytes.begin(), audio_begin);

    // The unpatched header holds the place, so that offsets count from the start of the file.
    std::vector<std::uint8_t> out = header;
    std::vector<std::size_t> offsets;
    out.reserve(header.size() + static_cast<std::size_t>(audio_end - audio_begin) * repeats);
    for (std::size_t r = 0; r < repeats; ++r) {
        const std::size_t base = out.size();
        for (std::size_t f = 1; f < frames.size(); ++f)
            offsets.push_back(base + frames[f].offset - frames[1].offset);
        out.insert(out.end(), audio_begin, audio_end);
    }
    PatchHeader(header, static_cast<std::uint32_t>(offsets.size()), offsets, out.size());
    // Patching leaves the header's size as it was, so the recorded offsets stay right.
    std::copy(header.begin(), header.end(), out.begin());
    return WriteBytes(dir, name, out);
}

} // namespace test_support
