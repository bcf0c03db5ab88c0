#pragma once

#include <chrono>
#include <optional>

namespace mci {

// Wakes one sleeping thread from any other: a notification given before the
// sleeper sleeps is kept, not lost.
//
// Threading: one thread Waits (the playback thread); Notify comes from any
// thread, the audio callback included: it is a single write to an eventfd,
// so it neither locks nor allocates.
class Wakeup {
public:
    using Clock = std::chrono::steady_clock;

    Wakeup(); // throws Error when the system has no eventfd to give
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    void Notify() noexcept;
    // Sleeps until notified or the deadline passes (none: no limit), then
    // clears what was notified. Says whether anything was.
    bool Wait(std::optional<Clock::time_point> deadline) noexcept;

private:
    int fd_;
};

} // namespace mci
