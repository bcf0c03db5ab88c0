#include "mci/testing/MemoryOutput.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "mci/Error.h"
#include "threadname/ThreadName.h"
#include "mci/outputs/LastBlock.h"

namespace mci {
namespace {

// When the source has nothing, look again a little later instead of spinning:
// soon at first, as the player refills the ring within microseconds, then
// less and less often while it stays empty.
constexpr auto kFirstEmptyWait = std::chrono::microseconds(10);
constexpr auto kLongestEmptyWait = std::chrono::milliseconds(1);

// Worded as the player's own sound outputs word theirs, so what a test sees
// of a missing or lost device reads as the user would read it.
constexpr const char* kUnplugged = "No audio output available: the memory audio device is unplugged.";
constexpr const char* kLost =
    "The audio output device was lost (the memory audio device was unplugged); playback has stopped.";

class MemoryOutput final : public Output {
public:
    MemoryOutput(std::shared_ptr<MemoryDevice> device, const Format& format, PcmSource& source)
        : device_(std::move(device)),
          format_(format),
          source_(source),
          block_(static_cast<std::size_t>(device_->Settings().block_frames * format.channels)),
          thread_([this] { Run(); })
    {
        device_->Attached(&source_);
    }

    ~MemoryOutput() override
    {
        device_->Attached(nullptr);
        state_.store(State::Quit);
        state_.notify_one();
        thread_.join();
        device_->SetTaking(false);
    }

    void Start() override
    {
        taken_since_start_.store(0);
        state_.store(State::Running);
        state_.notify_one();
        device_->SetTaking(true);
    }

    void Halt() override
    {
        state_.store(State::Halted);
        while (busy_.load())
            busy_.wait(true);
        if (!device_->Settings().plays_out_on_halt)
            device_->DropLast(static_cast<std::size_t>(UnheardFrames() * format_.channels));
        last_block_.Forget();
        device_->SetTaking(false);
    }

    std::optional<std::int64_t> PlayedBeforeHalt() const override
    {
        if (!device_->Settings().plays_out_on_halt)
            return std::nullopt;
        return taken_since_start_.load();
    }

    std::optional<std::string> Failure() const override
    {
        if (device_->Plugged())
            return std::nullopt;
        return kLost;
    }

    // Where the device plays in time and is heard over time, the rest of the last block.
    std::int64_t UnheardFrames() const override
    {
        const double speed = device_->Settings().speed;
        if (!device_->Settings().heard_over_time || speed <= 0.0)
            return 0;
        return last_block_.Unheard(speed * format_.rate);
    }

    // What is taken is heard over the time it lasts: nothing more to wait for.
    void Drain() override {}
    bool Drained() const override { return UnheardFrames() == 0; }

    void SetVolume(double volume) noexcept override { device_->VolumeSet(volume); }

private:
    void Run()
    {
        NameThisThread("mci-memory");
        for (;;) {
            state_.wait(State::Halted);
            if (state_.load() == State::Quit)
                return;
            // Announce the take before looking at the state, so Halt either sees it or stops it.
            busy_.store(true);
            const bool take = state_.load() == State::Running && device_->Plugged();
            const std::size_t got = take ? source_.Take(block_) : 0;
            if (got > 0) {
                last_block_.Took(static_cast<std::int64_t>(got) / format_.channels);
                taken_since_start_ += static_cast<std::int64_t>(got) / format_.channels;
                device_->Append(std::span(block_).first(got));
            }
            busy_.store(false);
            busy_.notify_all();
            Pace(got);
        }
    }

    void Pace(std::size_t samples)
    {
        if (samples == 0) {
            std::this_thread::sleep_for(empty_wait_);
            empty_wait_ = std::min<std::chrono::microseconds>(empty_wait_ * 2, kLongestEmptyWait);
            return;
        }
        empty_wait_ = kFirstEmptyWait;
        const double speed = device_->Settings().speed;
        if (speed <= 0.0)
            return;
        const double seconds = static_cast<double>(samples) / format_.channels / format_.rate / speed;
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    std::shared_ptr<MemoryDevice> device_;
    const Format format_;
    PcmSource& source_;
    std::vector<std::int16_t> block_;
    enum class State { Halted, Running, Quit };
    std::atomic<State> state_{State::Halted};
    std::atomic<bool> busy_{false};
    std::chrono::microseconds empty_wait_ = kFirstEmptyWait; // the output's thread only
    LastBlock last_block_;                                   // taken on the output's thread
    std::atomic<std::int64_t> taken_since_start_{0};
    std::thread thread_;
};

} // namespace

MemoryDevice::MemoryDevice(Options options) : options_(options) {}

std::vector<std::int16_t> MemoryDevice::Captured() const
{
    std::lock_guard lock(mutex_);
    return captured_;
}

std::int64_t MemoryDevice::TakenSamples() const
{
    std::lock_guard lock(mutex_);
    return taken_samples_;
}

double MemoryDevice::Volume() const
{
    std::lock_guard lock(mutex_);
    return volume_;
}

void MemoryDevice::VolumeSet(double volume) noexcept
{
    std::lock_guard lock(mutex_);
    volume_ = volume;
}

void MemoryDevice::Attached(PcmSource* source) noexcept
{
    std::lock_guard lock(mutex_);
    source_ = source;
}

bool MemoryDevice::MixerSets(double volume)
{
    std::lock_guard lock(mutex_);
    if (!source_)
        return false;
    volume_ = volume;
    source_->VolumeChanged(volume);
    return true;
}

std::string MemoryDevice::LastStreamName() const
{
    std::lock_guard lock(mutex_);
    return last_name_;
}

std::optional<Format> MemoryDevice::LastFormat() const
{
    std::lock_guard lock(mutex_);
    return last_format_;
}

int MemoryDevice::Opens() const
{
    std::lock_guard lock(mutex_);
    return opens_;
}

void MemoryDevice::Unplug() { plugged_.store(false); }
void MemoryDevice::Plug() { plugged_.store(true); }

void MemoryDevice::Opened(const Format& format, const std::string& name)
{
    std::lock_guard lock(mutex_);
    last_format_ = format;
    last_name_ = name;
    ++opens_;
}

void MemoryDevice::Append(std::span<const std::int16_t> samples)
{
    std::lock_guard lock(mutex_);
    taken_samples_ += static_cast<std::int64_t>(samples.size());
    if (options_.capture)
        captured_.insert(captured_.end(), samples.begin(), samples.end());
}

void MemoryDevice::DropLast(std::size_t samples)
{
    std::lock_guard lock(mutex_);
    taken_samples_ -= static_cast<std::int64_t>(samples);
    if (options_.capture)
        captured_.resize(captured_.size() - std::min(samples, captured_.size()));
}

MemoryOutputFactory::MemoryOutputFactory(std::shared_ptr<MemoryDevice> device) : device_(std::move(device)) {}

std::unique_ptr<Output> MemoryOutputFactory::Open(const Format& format, const std::string& name, PcmSource& source,
                                                  std::stop_token)
{
    if (!device_->Plugged())
        throw Error(ErrorKind::NoOutput, kUnplugged);
    device_->Opened(format, name);
    return std::make_unique<MemoryOutput>(device_, format, source);
}

} // namespace mci
