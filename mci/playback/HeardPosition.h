#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace mci {

// The position a player shows while it plays: what the output's timing says
// has been heard, smoothed so that it never goes back and never rises faster
// than twice the clock between two looks (a correction of the timing is
// spread, not a jump); and held at one frame while no output plays. Every
// time is passed in, so the rule can be followed on any clock.
//
// Threading: none of its own. The session calls it with its lock held, from
// the owner's thread (a command, a look at the position) and from the
// playback thread.
class HeardPosition {
public:
    using Clock = std::chrono::steady_clock;

    HeardPosition(int rate, Clock::time_point now);

    // Stands at frame from now on, until Unhold; the smoothing starts there.
    void Hold(std::int64_t frame, Clock::time_point now);
    // Follows the output's timing again, from the frame it was held at.
    void Unhold() { held_.reset(); }
    // The output starts: its timing may rise from now on.
    void Restart(Clock::time_point now) { floor_at_ = now; }

    std::optional<std::int64_t> Held() const { return held_; }
    // The highest position shown since the last Hold.
    std::int64_t Floor() const { return floor_; }
    // The position now, where the output's timing says `reckoned` has been
    // heard; not held.
    std::int64_t Follow(std::int64_t reckoned, Clock::time_point now);

private:
    const int rate_;
    std::optional<std::int64_t> held_;
    std::int64_t floor_ = 0;
    Clock::time_point floor_at_;
};

} // namespace mci
