// FLAC written here byte by byte, every subframe verbatim: the one way to
// make frames no encoder makes (blocks of 65536 samples) and STREAMINFO that
// says what we choose, with audio any decoder decodes exactly.

#include <stdexcept>

#include "tests/support/Fixtures.h"

namespace test_support {
namespace {

// A growing byte buffer that takes numbers most significant byte first, the order FLAC uses. The
// bytes stay readable in `out`, as the checksums are computed over what has already been written.
class BigEndian {
public:
    // Appends the low `bytes` bytes of value and drops anything above them, so the caller must
    // pick a width that fits: Put(34, 3) appends 00 00 22.
    void Put(std::uint64_t value, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    std::vector<std::uint8_t> out;
};

// CRC-8 with polynomial 0x07, starting from zero, over everything from `from` to the end of the
// buffer. A single byte 0x01 gives 0x07.
std::uint8_t Crc8(const std::vector<std::uint8_t>& bytes, std::size_t from)
{
    std::uint8_t crc = 0;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

// CRC-16 with polynomial 0x8005, top bit first and starting from zero: each byte enters at the
// high end, so a single 0x01 gives 0x8005.
std::uint16_t Crc16(const std::vector<std::uint8_t>& bytes, std::size_t from)
{
    std::uint16_t crc = 0;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= static_cast<std::uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x8005 : crc << 1);
    }
    return crc;
}

// The frame number, coded as FLAC codes it (UTF-8 style), up to 2^16.
void PutFrameNumber(BigEndian& out, std::uint32_t number)
{
    if (number < 0x80) {
        out.Put(number, 1);
    } else if (number < 0x800) {
        // Two bytes carry 11 bits: frame 200 (0xC8) becomes C3 88.
        out.Put(0xC0 | number >> 6, 1);
        out.Put(0x80 | (number & 0x3F), 1);
    } else {
        // Three bytes carry 16 bits. A number above 0xFFFF would run into the marker bits of the
        // first byte.
        out.Put(0xE0 | number >> 12, 1);
        out.Put(0x80 | (number >> 6 & 0x3F), 1);
        out.Put(0x80 | (number & 0x3F), 1);
    }
}

void PutStreamInfo(BigEndian& out, const ToneShape& tone, std::uint64_t frames, int stated_max_block)
{
    constexpr std::uint8_t kLastStreamInfo = 0x80;
    out.Put(kLastStreamInfo, 1);
    // The block's length without its own 4-byte header: 2 + 2 + 3 + 3 + 8 + 16 bytes.
    out.Put(34, 3);
    out.Put(static_cast<std::uint64_t>(stated_max_block), 2); // min block size
    out.Put(static_cast<std::uint64_t>(stated_max_block), 2);
    out.Put(0, 3); // frame sizes unknown
    out.Put(0, 3);
    // Packs 20 bits of rate, 3 of channels less one, 5 of sample width less one and 36 of length.
    // `frames` here counts samples per channel, not FLAC frames. For 44100 Hz stereo the eight
    // bytes begin 0A C4 42 F0.
    const std::uint64_t format = std::uint64_t(tone.sample_rate) << 44 | std::uint64_t(tone.channels - 1) << 41 |
                                 std::uint64_t(16 - 1) << 36 | frames;
    out.Put(format, 8);
    out.Put(0, 8); // no MD5
    out.Put(0, 8);
}

void PutFrame(BigEndian& out, std::span<const std::int16_t> samples, int channels, int rate, std::uint32_t number)
{
    // Both checksums run from this frame's first byte, not from the start of the file.
    const std::size_t start = out.out.size();
    const auto frames = samples.size() / static_cast<std::size_t>(channels);
    constexpr std::uint32_t kSixteenBitBlockSize = 7;
    constexpr std::uint32_t kSixteenBitRateInHz = 13;
    constexpr std::uint32_t kSixteenBitSamples = 4;
    // The sync code with the fixed-block-size bit, which is why the header carries a frame number
    // and not a sample number.
    out.Put(0xFFF8, 2);
    out.Put(kSixteenBitBlockSize << 4 | kSixteenBitRateInHz, 1);
    out.Put(static_cast<std::uint32_t>(channels - 1) << 4 | kSixteenBitSamples << 1, 1);
    PutFrameNumber(out, number);
    out.Put(frames - 1, 2);
    out.Put(static_cast<std::uint64_t>(rate), 2);
    // The checksum is computed before Put appends it, so it covers the header up to here and not
    // itself.
    out.Put(Crc8(out.out, start), 1);
    constexpr std::uint8_t kVerbatim = 0x02;
    // Input is interleaved but FLAC stores one channel after another, so channel c takes every
    // channels-th value starting at c. With 16-bit samples each subframe ends on a byte boundary
    // and the frame needs no padding.
    for (int c = 0; c < channels; ++c) {
        out.Put(kVerbatim, 1);
        for (std::size_t i = 0; i < frames; ++i)
            out.Put(static_cast<std::uint16_t>(samples[i * static_cast<std::size_t>(channels) + c]), 2);
    }
    out.Put(Crc16(out.out, start), 2);
}

} // namespace

fs::path MakeVerbatimFlac(const fs::path& dir, const std::string& name, const ToneShape& tone, int block_size,
                          int stated_max_block)
{
    // The frame header has 16 bits for the rate in Hz and 16 for the block size less one, which
    // sets both upper limits.
    if (tone.sample_rate > 65535 || block_size < 16 || block_size > 65536)
        throw std::logic_error("a verbatim FLAC is written for rates below 65536 Hz and FLAC's block sizes");
    const auto samples = ToneSamples(tone);
    const auto channels = static_cast<std::size_t>(tone.channels);
    BigEndian out;
    out.Put(0x664C6143, 4); // "fLaC"
    PutStreamInfo(out, tone, samples.size() / channels, stated_max_block);
    const std::size_t block = static_cast<std::size_t>(block_size) * channels;
    for (std::size_t at = 0, number = 0; at < samples.size(); at += block, ++number) {
        // The last frame takes what is left: 44100 samples per channel in blocks of 4096 make ten
        // full frames and one of 3140.
        const auto frame = std::span(samples).subspan(at, std::min(block, samples.size() - at));
        PutFrame(out, frame, tone.channels, tone.sample_rate, static_cast<std::uint32_t>(number));
    }
    return WriteBytes(dir, name, out.out);
}

} // namespace test_support
