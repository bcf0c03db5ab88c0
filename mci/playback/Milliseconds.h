#pragma once

#include <cstdint>

namespace mci {

// Frames and milliseconds, converted without overflow: a decoder may report a
// length as large as its library's "unknown". Both round down and saturate.
std::int64_t FramesToMs(std::int64_t frames, int rate);
std::int64_t MsToFrames(std::int64_t ms, int rate);

} // namespace mci
