/*
 * Unpacks the bit fields of an MPEG audio header and works out frame sizes and offsets from them.
 * ParseMpegHeader refuses reserved values before it touches the tables, so its indexes stay in
 * range, and the methods rely on the layer and sample rate it has set.
 */
#include "mci/probe/MpegHeader.h"

namespace mci {
namespace {

// kbps by [MPEG1 ? 0 : 1][layer - 1][bitrate index]
constexpr int kBitrates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};

// By [version][rate index]; the rows follow the order of the Version enumerators.
constexpr int kSampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

} // namespace

// Reads four bytes with no length to check against, so the caller must have that many.
std::optional<MpegHeader> ParseMpegHeader(const std::uint8_t* b)
{
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version_bits = (b[1] >> 3) & 3;
    const int layer_bits = (b[1] >> 1) & 3;
    const int bitrate_index = b[2] >> 4;
    const int rate_index = (b[2] >> 2) & 3;
    const int emphasis = b[3] & 3;
    if (version_bits == 1 || layer_bits == 0 || bitrate_index == 15 || rate_index == 3 || emphasis == 2) {
        return std::nullopt;
    }
    MpegHeader h;
    h.version = version_bits == 3   ? MpegHeader::Version::Mpeg1
                : version_bits == 2 ? MpegHeader::Version::Mpeg2
                                    : MpegHeader::Version::Mpeg25;
    // The field counts down: 3 is layer I, 1 is layer III.
    h.layer = 4 - layer_bits;
    // A clear bit means that a CRC follows the header.
    h.crc = (b[1] & 1) == 0;
    h.bitrate_index = bitrate_index;
    const int table = h.version == MpegHeader::Version::Mpeg1 ? 0 : 1;
    h.bitrate_kbps = kBitrates[table][h.layer - 1][bitrate_index];
    h.sample_rate = kSampleRates[static_cast<int>(h.version)][rate_index];
    h.padding = (b[2] >> 1) & 1;
    h.mono = (b[3] >> 6) == 3;
    return h;
}

int MpegHeader::SamplesPerFrame() const
{
    if (layer == 1)
        return 384;
    if (layer == 2 || version == Version::Mpeg1)
        return 1152;
    return 576;
}

int MpegHeader::PaddingBytes() const { return padding ? (layer == 1 ? 4 : 1) : 0; }

int MpegHeader::FrameBytes() const
{
    if (FreeFormat())
        return 0;
    const int bits_per_second = bitrate_kbps * 1000;
    if (layer == 1)
        return (12 * bits_per_second / sample_rate) * 4 + PaddingBytes();
    // 128 kbps at 44100 Hz in MPEG 1 layer III gives 144 * 128000 / 44100 = 417 bytes, 418 with
    // padding.
    return SamplesPerFrame() / 8 * bits_per_second / sample_rate + PaddingBytes();
}

int MpegHeader::InfoTagOffset() const
{
    int side_info = 0;
    if (version == Version::Mpeg1) {
        side_info = mono ? 17 : 32;
    } else {
        side_info = mono ? 9 : 17;
    }
    // The tag follows the side information: at byte 36 for MPEG 1 stereo without a CRC.
    return 4 + (crc ? 2 : 0) + side_info;
}

bool MpegHeader::SameStreamAs(const MpegHeader& other) const
{
    // The bitrate itself may change from frame to frame, but not between free format and a listed
    // rate.
    return version == other.version && layer == other.layer && sample_rate == other.sample_rate &&
           FreeFormat() == other.FreeFormat();
}

} // namespace mci
