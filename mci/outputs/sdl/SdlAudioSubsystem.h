#pragma once

#include <memory>
#include <mutex>

namespace mci {

// SDL's audio state is the process's: every player opens its outputs on its
// own playback thread, so the calls that change it (starting and stopping
// the subsystem, opening and closing a device) are made holding this.
std::mutex& SdlAudioLock();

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
