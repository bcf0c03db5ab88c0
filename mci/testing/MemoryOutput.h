#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "mci/Output.h"

namespace mci {

// An audio device in memory, for tests and benchmarks: its outputs take PCM
// in real time or as fast as it comes, and the device keeps what they took.
// It can be unplugged and plugged back in.
//
// Threading: each output takes PCM on a thread of its own (mci-memory) and
// hands it to the device; the player opens, starts, halts and closes outputs
// on its playback thread; the test looks at the device, unplugs it and sets
// its mixer's volume from its own. Every method may be called from any of
// them. Not for playing to a listener: capturing may allocate on the
// output's thread.
class MemoryDevice {
public:
    struct Options {
        double speed = 0.0;      // 1.0 plays in real time, 4.0 four times as fast; 0 takes PCM as fast as it comes
        bool capture = true;     // keep what was taken (else only count it)
        int block_frames = 1024; // frames an output takes at a time
        // A block taken is heard over the time it lasts, as on a sound card,
        // and what a halt cuts short is dropped; else it is heard at once.
        bool heard_over_time = false;
        // A halt lets the block begun play out, and the output says how much
        // it played in all, as a sound server that plays in whole cycles does.
        bool plays_out_on_halt = false;
    };

    explicit MemoryDevice(Options options);
    MemoryDevice() : MemoryDevice(Options{}) {}

    // Everything the outputs have taken, in order.
    std::vector<std::int16_t> Captured() const;
    std::int64_t TakenSamples() const;
    // The format of the last output opened, nothing before the first.
    std::optional<Format> LastFormat() const;
    // The name the last output was opened with.
    std::string LastStreamName() const;
    // The volume the outputs were last set to (1.0 before any).
    double Volume() const;
    // As a sound server's mixer does: sets the open output's volume and tells
    // its source. False with no output open.
    bool MixerSets(double volume);
    int Opens() const;
    // Whether an output of the device is started: the player carries out
    // Pause and Stop on its own thread, and this shows when it has.
    bool Taking() const { return taking_.load(); }

    // While unplugged, opening an output fails with Error(NoOutput) and an
    // open output stops taking PCM and reports the device as lost.
    void Unplug();
    void Plug();

    // For the outputs.
    const Options& Settings() const { return options_; }
    bool Plugged() const { return plugged_.load(); }
    void Opened(const Format& format, const std::string& name);
    void VolumeSet(double volume) noexcept;
    void Attached(PcmSource* source) noexcept;
    void SetTaking(bool taking) { taking_.store(taking); }
    void Append(std::span<const std::int16_t> samples);
    // Takes back the last samples appended: a halted output never played them.
    void DropLast(std::size_t samples);

private:
    const Options options_;
    std::atomic<bool> plugged_{true};
    std::atomic<bool> taking_{false};
    mutable std::mutex mutex_;
    std::vector<std::int16_t> captured_;
    std::int64_t taken_samples_ = 0;
    std::optional<Format> last_format_;
    std::string last_name_;
    double volume_ = 1.0;
    PcmSource* source_ = nullptr; // of the output open now
    int opens_ = 0;
};

class MemoryOutputFactory final : public OutputFactory {
public:
    explicit MemoryOutputFactory(std::shared_ptr<MemoryDevice> device);
    std::unique_ptr<Output> Open(const Format& format, const std::string& name, PcmSource& source,
                                 std::stop_token cancel) override;

private:
    std::shared_ptr<MemoryDevice> device_;
};

} // namespace mci
