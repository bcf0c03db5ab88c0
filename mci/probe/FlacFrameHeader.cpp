/*
 * Decodes a FLAC frame header front to back through one HeaderReader, which keeps the position and
 * hands out big-endian values. ParseFlacFrameHeader takes the fixed four bytes, then the coded
 * number, then the optional block size and rate bytes, and checks the CRC over all it has
 * consumed. Each stage starts where the one before ended, so the order of the calls is the layout
 * of the header.
 */
#include "mci/probe/FlacFrameHeader.h"

namespace mci {
namespace {

constexpr int kRates[12] = {0, 88200, 176400, 192000, 8000, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
// By the 3-bit sample size code; -1 is reserved.
constexpr int kBits[8] = {0, 8, 12, -1, 16, 20, 24, 32};

// Bit by bit, highest bit first, from a start value of zero and with no final inversion.
std::uint8_t Crc8(std::span<const std::uint8_t> bytes)
{
    std::uint8_t crc = 0;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

// Bytes of the UTF-8-like coded frame or sample number that starts with lead;
// 0 when lead starts none. Only a variable block size stream has 7 bytes.
std::size_t CodedNumberBytes(std::uint8_t lead, bool variable)
{
    if ((lead & 0x80) == 0)
        return 1;
    for (std::size_t bytes = 2; bytes <= 7; ++bytes) {
        // The mask covers the leading ones and the zero after them. For two bytes it is 0xE0 and
        // the pattern 0xC0, so a lead of 0xC3 matches; a continuation byte such as 0x85 matches no
        // length.
        const auto mask = static_cast<std::uint8_t>(0xFF << (7 - bytes));
        const auto pattern = static_cast<std::uint8_t>(mask << 1);
        if ((lead & mask) == pattern)
            return bytes == 7 && !variable ? 0 : bytes;
    }
    return 0;
}

class HeaderReader {
public:
    explicit HeaderReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> Take(std::size_t count)
    {
        // A read that does not fit consumes nothing.
        if (at_ + count > bytes_.size())
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i)
            value = value << 8 | bytes_[at_++];
        return value;
    }
    std::size_t At() const { return at_; }
    std::span<const std::uint8_t> Read() const { return bytes_.first(at_); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

std::optional<int> BlockSize(std::uint32_t code, HeaderReader& reader)
{
    if (code == 0)
        return std::nullopt;
    if (code == 1)
        return 192;
    // Codes 2 to 5 double from 576 to 4608.
    if (code <= 5)
        return 576 << (code - 2);
    // The size is stored less one, after the coded number: a single byte of 0xFF means 256.
    if (code == 6 || code == 7) {
        const auto stored = reader.Take(code == 6 ? 1 : 2);
        return stored ? std::optional(static_cast<int>(*stored) + 1) : std::nullopt;
    }
    return 256 << (code - 8);
}

std::optional<int> Rate(std::uint32_t code, HeaderReader& reader)
{
    if (code < 12)
        return kRates[code];
    if (code == 15)
        return std::nullopt;
    const auto stored = reader.Take(code == 12 ? 1 : 2);
    if (!stored)
        return std::nullopt;
    const auto value = static_cast<int>(*stored);
    // Code 12 stores kHz, 13 Hz and 14 tens of Hz, so 4410 under code 14 is 44100.
    return code == 12 ? value * 1000 : code == 13 ? value : value * 10;
}

} // namespace

bool FlacFrameHeader::SameStreamAs(const FlacFrameHeader& other) const
{
    return variable_block_size == other.variable_block_size && rate == other.rate && channels == other.channels &&
           bits == other.bits;
}

std::size_t FlacFrameHeader::LargestFrameBytes() const
{
    constexpr std::size_t kLargestBits = 33;
    constexpr std::size_t kSubframeHeaderAndCrcs = 8;
    // The extra bit is for a side channel. 4096 stereo samples of 16 bits take 4096 * 2 * 17 / 8 =
    // 17408 bytes, plus 16 for the subframes and CRCs and the header itself. With the sample size
    // unknown, 32 bits and the side bit are assumed.
    const std::size_t sample_bits = bits > 0 ? static_cast<std::size_t>(bits) + 1 : kLargestBits;
    return size + static_cast<std::size_t>(block_size) * static_cast<std::size_t>(channels) * sample_bits / 8 +
           static_cast<std::size_t>(channels) * kSubframeHeaderAndCrcs;
}

std::optional<FlacFrameHeader> ParseFlacFrameHeader(std::span<const std::uint8_t> bytes)
{
    HeaderReader reader(bytes);
    const auto fixed = reader.Take(4);
    // The top 15 bits are the sync code and a reserved zero; the bit below them gives the block
    // size strategy. The lowest bit is reserved too.
    if (!fixed || (*fixed >> 17) != 0x7FFC || (*fixed & 1) != 0)
        return std::nullopt;
    FlacFrameHeader header;
    header.variable_block_size = ((*fixed >> 16) & 1) != 0;
    const auto channel_code = static_cast<int>((*fixed >> 4) & 0xF);
    const int bits = kBits[(*fixed >> 1) & 7];
    if (channel_code > 10 || bits < 0)
        return std::nullopt;
    // Codes 8 to 10 are the left/side, side/right and mid/side forms of stereo.
    header.channels = channel_code < 8 ? channel_code + 1 : 2;
    header.bits = bits;
    const auto lead = reader.Take(1);
    const std::size_t number =
        lead ? CodedNumberBytes(static_cast<std::uint8_t>(*lead), header.variable_block_size) : 0;
    if (number == 0)
        return std::nullopt;
    for (std::size_t i = 1; i < number; ++i) {
        const auto next = reader.Take(1);
        if (!next || (*next & 0xC0) != 0x80)
            return std::nullopt;
    }
    // Must precede Rate: both may read stored bytes, and those of the block size come first.
    const auto block_size = BlockSize((*fixed >> 12) & 0xF, reader);
    const auto rate = Rate((*fixed >> 8) & 0xF, reader);
    if (!block_size || !rate)
        return std::nullopt;
    header.block_size = *block_size;
    header.rate = *rate;
    // Computed before the stored CRC is taken, as Read would then include that byte.
    const std::uint8_t crc = Crc8(reader.Read());
    const auto stored_crc = reader.Take(1);
    if (!stored_crc || *stored_crc != crc)
        return std::nullopt;
    header.size = reader.At();
    return header;
}

} // namespace mci
