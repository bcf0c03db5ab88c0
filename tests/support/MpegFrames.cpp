/*
 * Finds MP3 frames by arithmetic on their headers, without decoding any sound. The walk skips a
 * leading ID3v2 tag, works out a frame's length from its header and jumps that far to the next
 * one, until a header is refused or the bytes run out.
 */
#include "tests/support/MpegFrames.h"

#include <optional>

namespace test_support {
namespace {

std::optional<std::size_t> FrameSize(const std::uint8_t* h)
{
    static constexpr int kMpeg1Layer3[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr int kMpeg2Layer3[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static constexpr int kRates[3][3] = {{11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (h[1] >> 3) & 3; // 0: 2.5, 2: 2, 3: 1
    const int layer = (h[1] >> 1) & 3;   // 1: layer III
    const int bitrate_index = h[2] >> 4;
    const int rate_index = (h[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3)
        return std::nullopt;
    const bool mpeg1 = version == 3;
    const int kbps = mpeg1 ? kMpeg1Layer3[bitrate_index] : kMpeg2Layer3[bitrate_index];
    // Version 1 is refused above, so 0, 2 and 3 pick rows 0, 1 and 2. Header bytes FF FB 90 give
    // 128 kbps at 44100: 144 * 128000 / 44100, cut to 417 bytes.
    const int rate = kRates[version == 0 ? 0 : version - 1][rate_index];
    const int padding = (h[2] >> 1) & 1;
    return static_cast<std::size_t>((mpeg1 ? 144 : 72) * kbps * 1000 / rate + padding);
}

std::size_t Id3v2Size(std::span<const std::uint8_t> b)
{
    if (b.size() < 10 || b[0] != 'I' || b[1] != 'D' || b[2] != '3')
        return 0;
    // Size bytes carry seven bits each: 0 0 2 1 means 257, so 267 with the ten-byte header.
    return 10 + (std::size_t{b[6]} << 21 | std::size_t{b[7]} << 14 | std::size_t{b[8]} << 7 | b[9]);
}

} // namespace

std::vector<MpegFrame> FindMpegFrames(std::span<const std::uint8_t> bytes)
{
    std::vector<MpegFrame> frames;
    std::size_t at = Id3v2Size(bytes);
    while (at + 4 <= bytes.size()) {
        const auto size = FrameSize(bytes.data() + at);
        // A last frame cut short is left out.
        if (!size || at + *size > bytes.size())
            break;
        frames.push_back({at, *size});
        at += *size;
    }
    return frames;
}

} // namespace test_support
