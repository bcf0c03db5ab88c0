#include "mci/outputs/sdl/SdlOutput.h"

#include <SDL.h>
#include <string>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/outputs/sdl/SdlAudioSubsystem.h"

namespace mci {
namespace {

// About 20 ms at 44.1 kHz: short enough for a prompt pause, long enough for a busy desktop.
constexpr Uint16 kDeviceBufferFrames = 1024;

// One open SDL audio device. Its callback only copies from the source, and
// fills with silence what the source does not have.
class SdlOutput final : public Output {
public:
    SdlOutput(std::shared_ptr<SdlAudioSubsystem> audio, const Format& format, PcmSource& source)
        : audio_(std::move(audio)), source_(source)
    {
        SDL_AudioSpec wanted{};
        wanted.freq = format.rate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = static_cast<Uint8>(format.channels);
        wanted.samples = kDeviceBufferFrames;
        wanted.callback = &SdlOutput::Callback;
        wanted.userdata = this;
        // No changes allowed: where the device differs, SDL converts for us.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained_, 0);
        if (device_ == 0) {
            throw Error(Error::Kind::NoOutput, msg::SoundDeviceCannotOpen(SDL_GetError()));
        }
    }

    ~SdlOutput() override { SDL_CloseAudioDevice(device_); }

    void Start() override { SDL_PauseAudioDevice(device_, 0); }
    // SDL runs the callback under the device lock, which pausing takes too:
    // once paused, no callback is running.
    std::int64_t Halt() override
    {
        SDL_PauseAudioDevice(device_, 1);
        return 0;
    }

    std::optional<std::string> Failure() const override
    {
        if (SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED)
            return std::nullopt;
        return msg::SoundDeviceLost();
    }

    std::int64_t BufferedFrames() const override { return obtained_.samples; }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int bytes)
    {
        auto& output = *static_cast<SdlOutput*>(self);
        const std::span<std::int16_t> out(reinterpret_cast<std::int16_t*>(stream),
                                          static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
        const std::size_t got = output.source_.Take(out);
        SDL_memset(out.data() + got, 0, (out.size() - got) * sizeof(std::int16_t));
    }

    std::shared_ptr<SdlAudioSubsystem> audio_;
    PcmSource& source_;
    SDL_AudioSpec obtained_{};
    SDL_AudioDeviceID device_ = 0;
};

} // namespace

bool SdlHasAudioDriver() { return SDL_GetNumAudioDrivers() > 0; }

SdlOutputFactory::SdlOutputFactory() = default;
SdlOutputFactory::~SdlOutputFactory() = default;

std::unique_ptr<Output> SdlOutputFactory::Open(const Format& format, PcmSource& source)
{
    try {
        if (!audio_)
            audio_ = std::make_shared<SdlAudioSubsystem>();
        return std::make_unique<SdlOutput>(audio_, format, source);
    } catch (const Error&) {
        audio_.reset();
        throw;
    }
}

} // namespace mci
