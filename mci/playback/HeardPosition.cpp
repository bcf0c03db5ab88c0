#include "mci/playback/HeardPosition.h"

#include <algorithm>

namespace mci {
namespace {

// How much faster than the clock the position may rise to catch up with the output's timing.
constexpr std::int64_t kMostCatchUp = 2;

} // namespace

HeardPosition::HeardPosition(int rate, Clock::time_point now) : rate_(rate), held_(0), floor_at_(now) {}

void HeardPosition::Hold(std::int64_t frame, Clock::time_point now)
{
    held_ = frame;
    floor_ = frame;
    floor_at_ = now;
}

std::int64_t HeardPosition::Follow(std::int64_t reckoned, Clock::time_point now)
{
    const auto since = std::chrono::duration_cast<std::chrono::microseconds>(now - floor_at_).count();
    const std::int64_t most = floor_ + kMostCatchUp * since * rate_ / 1'000'000;
    floor_ = std::clamp(reckoned, floor_, std::max(floor_, most));
    floor_at_ = now;
    return floor_;
}

} // namespace mci
