#pragma once

#include <algorithm>
#include <chrono>

namespace mci {

// How long the playback thread sleeps while the ring is full. It follows the
// consumer: a real-time device drains the ring slowly and is checked rarely,
// an output running faster than real time is checked often.
class PollInterval {
public:
    using Duration = std::chrono::microseconds;

    Duration current() const { return interval_; }

    // drained: the share of the ring the consumer emptied during a whole sleep.
    void Adjust(double drained)
    {
        if (drained > 0.5)
            interval_ = std::max(kShortest, interval_ / 2);
        if (drained < 0.125)
            interval_ = std::min(kLongest, interval_ * 2);
    }

private:
    static constexpr Duration kShortest{250};
    // A quarter of the ring: a real-time device never drains it between looks.
    static constexpr Duration kLongest{250'000};
    Duration interval_{2'000};
};

} // namespace mci
