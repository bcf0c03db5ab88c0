#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace mci {

// For an output whose device tells nothing of its latency: the last block it
// took is taken to be heard over the time it lasts, from when it was taken.
//
// Threading: Took is called on the output's own thread (the device's
// callback) and neither locks nor allocates; Forget on the playback thread
// once the device has stopped taking; Unheard from any thread.
class LastBlock {
public:
    using Clock = std::chrono::steady_clock;

    void Took(std::int64_t frames) noexcept
    {
        at_.store(Clock::now().time_since_epoch().count());
        frames_.store(frames);
    }

    void Forget() noexcept { frames_.store(0); }

    // The frames of it not heard yet, were it played at `rate` frames a second.
    std::int64_t Unheard(double rate) const noexcept
    {
        const std::int64_t frames = frames_.load();
        if (frames == 0)
            return 0;
        const std::chrono::duration<double> since = Clock::now().time_since_epoch() - Clock::duration(at_.load());
        const auto played = static_cast<std::int64_t>(since.count() * rate);
        return std::clamp<std::int64_t>(frames - played, 0, frames);
    }

private:
    std::atomic<Clock::rep> at_{0};
    std::atomic<std::int64_t> frames_{0};
};

} // namespace mci
