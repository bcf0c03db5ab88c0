#pragma once
// Tells when the position has moved in a way that a desktop following the
// playback status cannot foresee (Previous, Next, opening the same file
// again), so it can be told with the Seeked signal. A desktop assumes the
// position moves with the clock while playing and stays put otherwise.

#include <chrono>
#include <cstdint>

namespace vcl {

class SeekWatch {
public:
    using Clock = std::chrono::steady_clock;

    // Where the player is at `now`, as the desktop was last told.
    void Anchor(std::int64_t positionMs, bool playing, Clock::time_point now) noexcept;
    // Whether `positionMs` at `now` lies further from what the desktop expects
    // than the output's start-up and the machine's load can explain.
    bool Jumped(std::int64_t positionMs, Clock::time_point now) const noexcept;

private:
    std::int64_t positionMs_ = 0;
    bool playing_ = false;
    Clock::time_point at_{};
};

} // namespace vcl
