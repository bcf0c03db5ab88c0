#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "mci/Output.h"
#include "mci/playback/Wakeup.h"

namespace mci {

// Lock-free ring of interleaved samples between one producer and one
// consumer. All memory is allocated up front; counts only grow, so the
// consumer's count is also the played position. The consumer wakes the
// producer when the ring falls to half full, time to refill it, and when it
// runs empty, which may be the end of playback; the producer need not look
// in between.
//
// Threading: the producer is the playback thread (WritableSpan, Commit,
// TakeVolumeChange); the consumer is the output's own thread (Take,
// OutputDrained, VolumeChanged), which never locks or allocates here. Shut,
// Open and TakenFrames come from any thread but the consumer's: the owner's,
// under the session's lock, or the playback thread.
class SpscRing final : public PcmSource {
public:
    SpscRing(std::size_t frames, int channels, Wakeup& producer);

    // Producer: the free space up to the end of the buffer (whole frames), then Commit what was filled.
    std::span<std::int16_t> WritableSpan() noexcept;
    void Commit(std::size_t samples) noexcept;

    // Consumer. Takes nothing while the gate is shut.
    std::size_t Take(std::span<std::int16_t> out) noexcept override;
    // Wakes the producer, whose wait for the end of playback is over.
    void OutputDrained() noexcept override { producer_.Notify(); }
    // Kept for the producer, which it wakes.
    void VolumeChanged(double volume) noexcept override;
    // Producer: the volume the output was last told of from elsewhere, once.
    std::optional<double> TakeVolumeChange() noexcept;

    // Shut waits out a Take in progress (a copy, never longer), so that
    // TakenFrames() stays where it is once Shut returns: a command that stops
    // the sound knows exactly what was handed over, whatever the output does
    // until it is halted.
    void Shut() noexcept;
    void Open() noexcept;

    std::size_t FreeSamples() const noexcept;
    std::size_t Capacity() const noexcept { return capacity_; }
    bool Empty() const noexcept { return FreeSamples() == capacity_; }
    bool Full() const noexcept { return FreeSamples() == 0; }
    // Frames the consumer has taken since the last Reset.
    std::int64_t TakenFrames() const noexcept;

    // Empties the ring. Only while neither side is using it.
    void Reset() noexcept;

private:
    std::size_t TakeOpen(std::span<std::int16_t> out) noexcept;

    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

    Wakeup& producer_;
    const int channels_;
    const std::size_t capacity_; // samples, a multiple of channels_
    std::unique_ptr<std::int16_t[]> samples_;
    alignas(64) std::atomic<std::uint64_t> written_{0};
    alignas(64) std::atomic<std::uint64_t> taken_{0};
    // Both sequentially consistent: a Take either sees the gate shut or is
    // seen in progress by Shut.
    alignas(64) std::atomic<bool> open_{true};
    std::atomic<bool> taking_{false};
    std::atomic<bool> volume_changed_{false};
    std::atomic<double> changed_volume_{1.0};
};

} // namespace mci
