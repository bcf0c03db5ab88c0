#include "mci/playback/Milliseconds.h"

#include <limits>

namespace mci {

// Whole seconds and the rest apart, so that no count of frames overflows.
std::int64_t FramesToMs(std::int64_t frames, int rate)
{
    constexpr std::int64_t kMostMs = std::numeric_limits<std::int64_t>::max();
    const std::int64_t seconds = frames / rate;
    if (seconds > kMostMs / 1000 - 1)
        return kMostMs;
    return seconds * 1000 + frames % rate * 1000 / rate;
}

// Never more frames than ms * rate / 1000; as many as there can be when that overflows.
std::int64_t MsToFrames(std::int64_t ms, int rate)
{
    constexpr std::int64_t kMostFrames = std::numeric_limits<std::int64_t>::max();
    if (ms / 1000 > kMostFrames / rate - 1)
        return kMostFrames;
    return ms / 1000 * rate + ms % 1000 * rate / 1000;
}

} // namespace mci
