#include "mci/playback/SpscRing.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace mci {

SpscRing::SpscRing(std::size_t frames, int channels, Wakeup& producer)
    : producer_(producer),
      channels_(channels),
      capacity_(frames * static_cast<std::size_t>(channels)),
      samples_(std::make_unique<std::int16_t[]>(capacity_))
{
}

std::span<std::int16_t> SpscRing::WritableSpan() noexcept
{
    const std::uint64_t written = written_.load(std::memory_order_relaxed);
    const std::uint64_t taken = taken_.load(std::memory_order_acquire);
    const auto free = capacity_ - static_cast<std::size_t>(written - taken);
    const auto at = static_cast<std::size_t>(written % capacity_);
    // Free space that wraps needs two rounds with Commit: at capacity 8, written 6 and taken 4,
    // six samples are free but two are offered first.
    return {samples_.get() + at, std::min(free, capacity_ - at)};
}

void SpscRing::Commit(std::size_t samples) noexcept
{
    written_.store(written_.load(std::memory_order_relaxed) + samples, std::memory_order_release);
}

std::size_t SpscRing::Take(std::span<std::int16_t> out) noexcept
{
    // Raised before the gate is read: the other way round, Shut could see no Take in progress
    // while this one went on to copy.
    taking_.store(true);
    if (!open_.load()) {
        taking_.store(false);
        return 0;
    }
    const std::size_t count = TakeOpen(out);
    taking_.store(false);
    return count;
}

void SpscRing::Shut() noexcept
{
    open_.store(false);
    while (taking_.load())
        std::this_thread::yield();
}

void SpscRing::Open() noexcept { open_.store(true); }

std::size_t SpscRing::TakeOpen(std::span<std::int16_t> out) noexcept
{
    const std::uint64_t taken = taken_.load(std::memory_order_relaxed);
    const std::uint64_t written = written_.load(std::memory_order_acquire);
    const std::size_t available = static_cast<std::size_t>(written - taken);
    std::size_t count = std::min(available, out.size());
    // Whole frames only, which keeps taken_ a multiple of channels_ for TakenFrames to divide.
    count -= count % static_cast<std::size_t>(channels_);
    const auto at = static_cast<std::size_t>(taken % capacity_);
    const std::size_t first = std::min(count, capacity_ - at);
    std::memcpy(out.data(), samples_.get() + at, first * sizeof(std::int16_t));
    std::memcpy(out.data() + first, samples_.get(), (count - first) * sizeof(std::int16_t));
    taken_.store(taken + count, std::memory_order_release);
    const std::size_t left = available - count;
    const std::size_t half = capacity_ / 2;
    // Only crossing half notifies, not each Take below it: at capacity 8, going from 6 to 4 wakes
    // the producer, from 4 to 2 does not, from 2 to 0 does.
    if (count > 0 && ((available > half && left <= half) || left == 0))
        producer_.Notify();
    return count;
}

std::size_t SpscRing::FreeSamples() const noexcept
{
    const std::uint64_t taken = taken_.load(std::memory_order_acquire);
    const std::uint64_t written = written_.load(std::memory_order_acquire);
    return capacity_ - static_cast<std::size_t>(written - taken);
}

std::int64_t SpscRing::TakenFrames() const noexcept
{
    return static_cast<std::int64_t>(taken_.load(std::memory_order_acquire) / static_cast<std::uint64_t>(channels_));
}

void SpscRing::Reset() noexcept
{
    written_.store(0, std::memory_order_relaxed);
    taken_.store(0, std::memory_order_relaxed);
}

void SpscRing::VolumeChanged(double volume) noexcept
{
    changed_volume_.store(volume);
    volume_changed_.store(true);
    producer_.Notify();
}

std::optional<double> SpscRing::TakeVolumeChange() noexcept
{
    if (!volume_changed_.exchange(false))
        return std::nullopt;
    return changed_volume_.load();
}

} // namespace mci
