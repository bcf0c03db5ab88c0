/*
 * Projects the anchored position along the steady clock and compares it with the real one.
 */
#include "vcl/mpris/SeekWatch.h"

#include <cstdlib>

namespace vcl {
namespace {

constexpr std::int64_t kToleranceMs = 250;

} // namespace

void SeekWatch::Anchor(std::int64_t positionMs, bool playing, Clock::time_point now) noexcept
{
    positionMs_ = positionMs;
    playing_ = playing;
    at_ = now;
}

bool SeekWatch::Jumped(std::int64_t positionMs, Clock::time_point now) const noexcept
{
    std::int64_t expected = positionMs_;
    if (playing_)
        expected += std::chrono::duration_cast<std::chrono::milliseconds>(now - at_).count();
    // Anchored at 10000 while playing, 2 s later 12000 is expected: 12250 passes, 12251 is a jump.
    return std::llabs(positionMs - expected) > kToleranceMs;
}

} // namespace vcl
