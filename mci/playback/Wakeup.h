#pragma once

#include <chrono>
#include <optional>

namespace mci {

// Wakes one sleeping thread from any other, the audio callback included:
// Notify is a single write to an eventfd, so it neither locks nor allocates,
// and a notification given before the sleeper sleeps is kept, not lost.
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
