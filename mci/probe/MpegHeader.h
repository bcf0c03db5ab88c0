#pragma once

#include <cstdint>
#include <optional>

namespace mci {

// One MPEG audio frame header (MPEG 1, 2 and 2.5, layers I to III), as read
// from its four bytes. Only headers with no reserved field values are valid.
struct MpegHeader {
    enum class Version { Mpeg1, Mpeg2, Mpeg25 };

    Version version = Version::Mpeg1;
    int layer = 3;
    bool crc = false;
    int bitrate_index = 0; // 0 is free format
    int bitrate_kbps = 0;  // 0 for free format
    int sample_rate = 0;
    bool padding = false;
    bool mono = false;

    bool FreeFormat() const { return bitrate_index == 0; }
    int SamplesPerFrame() const;
    // Size of the whole frame in bytes; 0 for free format, whose size only the
    // distance to the next header tells.
    int FrameBytes() const;
    // Bytes that padding adds to a frame of this layer.
    int PaddingBytes() const;
    // Offset of a Xing/Info tag inside a layer III frame.
    int InfoTagOffset() const;
    // Headers of one stream agree on these; channel mode and padding may vary.
    bool SameStreamAs(const MpegHeader& other) const;
};

std::optional<MpegHeader> ParseMpegHeader(const std::uint8_t* bytes);

} // namespace mci
