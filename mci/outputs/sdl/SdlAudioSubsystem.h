#pragma once

#include <memory>

namespace mci {

// Holds SDL's audio subsystem initialised. SDL counts initialisations, so
// each holder adds one and gives it back when it goes; outputs share the
// holder of the factory that opened them.
class SdlAudioSubsystem {
public:
    // Throws Error(NoOutput) when SDL finds no audio driver it can use.
    SdlAudioSubsystem();
    ~SdlAudioSubsystem();
    SdlAudioSubsystem(const SdlAudioSubsystem&) = delete;
    SdlAudioSubsystem& operator=(const SdlAudioSubsystem&) = delete;
};

} // namespace mci
