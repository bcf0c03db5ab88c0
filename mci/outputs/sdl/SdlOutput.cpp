#include "mci/outputs/sdl/SdlOutput.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/outputs/LastBlock.h"
#include "mci/outputs/sdl/SdlAudioSubsystem.h"

namespace mci {
namespace {

// About 20 ms at 44.1 kHz: short enough for a prompt pause, long enough for a busy desktop.
constexpr Uint16 kDeviceBufferFrames = 1024;

// One SDL audio device. Its callback only copies from the source, and fills
// with silence what the source does not have. SDL keeps a paused device
// playing silence on its own thread, so halted, the device is closed: nothing
// runs until Start opens it again, which the player does on its playback
// thread, holding nothing that a command or a look at the position needs.
// SDL tells nothing of its latency: the frames of the last callback are taken
// to play out over the time they last, and those not played by then when the
// device is closed are played again after the next Start (SDL plays out what
// it was given before it closes, so at most that much is heard twice and
// nothing is lost).
class SdlOutput final : public Output {
public:
    SdlOutput(std::shared_ptr<SdlAudioSubsystem> audio, const Format& format, PcmSource& source)
        : audio_(std::move(audio)), source_(source), rate_(format.rate), channels_(format.channels)
    {
        wanted_.freq = format.rate;
        wanted_.format = AUDIO_S16SYS;
        wanted_.channels = static_cast<Uint8>(format.channels);
        wanted_.samples = kDeviceBufferFrames;
        wanted_.callback = &SdlOutput::Callback;
        wanted_.userdata = this;
        if (const auto refused = OpenDevice()) {
            throw Error(ErrorKind::NoOutput, msg::SoundDeviceCannotOpen(*refused));
        }
    }

    ~SdlOutput() override { CloseDevice(); }

    void Start() override
    {
        if (const auto refused = device_ == 0 ? OpenDevice() : std::nullopt) {
            failure_ = msg::SoundDeviceCannotOpen(*refused);
            return;
        }
        SDL_PauseAudioDevice(device_, 0);
    }

    // Closing waits for a callback in progress and runs none after it.
    void Halt() override
    {
        CloseDevice();
        last_block_.Forget();
    }

    std::optional<std::string> Failure() const override
    {
        if (failure_)
            return failure_;
        const SdlCall call;
        if (device_ == 0 || SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED)
            return std::nullopt;
        return msg::SoundDeviceLost();
    }

    std::int64_t UnheardFrames() const override { return last_block_.Unheard(rate_); }

    // What is taken is heard over the time it lasts: nothing more to wait for.
    void Drain() override {}
    bool Drained() const override { return UnheardFrames() == 0; }

    // SDL has no volume of its own here: the callback scales what it copies.
    void SetVolume(double volume) noexcept override { gain_.store(static_cast<float>(std::clamp(volume, 0.0, 1.0))); }

private:
    // No changes allowed: where the device differs, SDL converts for us.
    // Opened paused. Gives SDL's reason when it would not open the device.
    std::optional<std::string> OpenDevice()
    {
        const SdlCall call;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted_, &obtained_, 0);
        if (device_ == 0)
            return std::string(SDL_GetError());
        return std::nullopt;
    }

    void CloseDevice()
    {
        const SdlCall call;
        if (device_ != 0)
            SDL_CloseAudioDevice(device_);
        device_ = 0;
    }

    static void SDLCALL Callback(void* self, Uint8* stream, int bytes)
    {
        auto& output = *static_cast<SdlOutput*>(self);
        const std::span<std::int16_t> out(reinterpret_cast<std::int16_t*>(stream),
                                          static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
        const std::size_t got = output.source_.Take(out);
        const float gain = output.gain_.load(std::memory_order_relaxed);
        if (gain < 1.0f)
            for (std::int16_t& sample : out.first(got))
                sample = static_cast<std::int16_t>(std::lround(sample * gain));
        SDL_memset(out.data() + got, 0, (out.size() - got) * sizeof(std::int16_t));
        output.last_block_.Took(static_cast<std::int64_t>(got) / output.channels_);
    }

    std::shared_ptr<SdlAudioSubsystem> audio_;
    PcmSource& source_;
    SDL_AudioSpec wanted_{};
    SDL_AudioSpec obtained_{};
    SDL_AudioDeviceID device_ = 0;
    std::optional<std::string> failure_;
    const int rate_;
    const int channels_;
    LastBlock last_block_; // filled by the callback
    std::atomic<float> gain_{1.0f};
};

} // namespace

bool SdlHasAudioDriver() { return SDL_GetNumAudioDrivers() > 0; }

SdlOutputFactory::SdlOutputFactory() = default;
SdlOutputFactory::~SdlOutputFactory() = default;

// SDL's calls cannot be interrupted: a cancelled Open makes none after it.
std::unique_ptr<Output> SdlOutputFactory::Open(const Format& format, const std::string&, PcmSource& source,
                                               std::stop_token cancel)
{
    const auto cancelled = [&] {
        if (cancel.stop_requested())
            throw Error(ErrorKind::NoOutput, msg::NoSoundOutput());
    };
    try {
        cancelled();
        if (!audio_)
            audio_ = std::make_shared<SdlAudioSubsystem>();
        cancelled();
        return std::make_unique<SdlOutput>(audio_, format, source);
    } catch (const Error&) {
        audio_.reset();
        throw;
    }
}

} // namespace mci
