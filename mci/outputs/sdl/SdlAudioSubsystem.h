#pragma once

#include <memory>
#include <mutex>

namespace mci {

// Every call into SDL's audio is made holding one of these. SDL keeps state
// (its error text) for each thread it did not start, which nothing would
// give back when that thread ends: it is given back when this goes, so read
// SDL_GetError before.
//
// Threading: SDL's audio state is the process's, and each player opens and
// closes its outputs on its own playback thread, and lets the subsystem go
// on its owner's thread when the player goes: holding one of these, the
// calls are made one at a time. SDL's own callback thread takes none.
class SdlCall {
public:
    SdlCall();
    ~SdlCall();
    SdlCall(const SdlCall&) = delete;
    SdlCall& operator=(const SdlCall&) = delete;

private:
    std::unique_lock<std::mutex> lock_;
};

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
