#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace test_support {

struct MpegFrame {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// The MPEG audio frames of an MP3 file's bytes, walked header to header from
// the first frame after any ID3v2 tag; stops at the first thing that is not
// a frame. Free-format streams are not walked.
std::vector<MpegFrame> FindMpegFrames(std::span<const std::uint8_t> bytes);

} // namespace test_support
