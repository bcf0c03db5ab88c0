#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace mci {

// One FLAC frame header, as read from the bytes it starts. Only a header with
// no reserved value whose CRC-8 holds is valid, so that a stray sync code in
// other data is not taken for a frame.
struct FlacFrameHeader {
    bool variable_block_size = false;
    int block_size = 0;
    int rate = 0; // 0: left to STREAMINFO
    int channels = 0;
    int bits = 0;         // 0: left to STREAMINFO
    std::size_t size = 0; // bytes, CRC-8 included

    // Frames of one stream agree on these.
    bool SameStreamAs(const FlacFrameHeader& other) const;
    // The most bytes a frame with this header can take: every sample stored
    // verbatim, a side channel one bit wider, subframe headers and the CRC-16.
    std::size_t LargestFrameBytes() const;
};

std::optional<FlacFrameHeader> ParseFlacFrameHeader(std::span<const std::uint8_t> bytes);

} // namespace mci
