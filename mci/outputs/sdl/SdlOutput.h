#pragma once

#include <memory>

#include "mci/Output.h"

namespace mci {

class SdlAudioSubsystem;

// Sound through SDL's audio: ALSA's default device, or the driver named by
// SDL_AUDIODRIVER, such as "disk" (PCM written to SDL_DISKAUDIOFILE) or
// "dummy" for machines without sound.
class SdlOutputFactory final : public OutputFactory {
public:
    SdlOutputFactory();
    ~SdlOutputFactory() override;

    std::unique_ptr<Output> Open(const Format& format, const std::string& name, PcmSource& source,
                                 std::stop_token cancel) override;

private:
    // Started on the first Open; given up after an Open fails, so a sound
    // system that comes back later is found again.
    std::shared_ptr<SdlAudioSubsystem> audio_;
};

// Whether this SDL was built with any audio driver; which one works is found at Open.
bool SdlHasAudioDriver();

} // namespace mci
