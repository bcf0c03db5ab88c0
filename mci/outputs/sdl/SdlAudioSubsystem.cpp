#include "mci/outputs/sdl/SdlAudioSubsystem.h"

#include <SDL.h>
#include <string>

#include "mci/Error.h"
#include "mci/Messages.h"

namespace mci {

namespace {

std::mutex& SdlAudioLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

SdlCall::SdlCall() : lock_(SdlAudioLock()) {}

SdlCall::~SdlCall() { SDL_TLSCleanup(); }

SdlAudioSubsystem::SdlAudioSubsystem()
{
    const SdlCall call;
    // SDL would otherwise take SIGINT and SIGTERM for an event queue nobody reads,
    // and the program could no longer be ended from outside.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL is tried once the sound server's own output has failed: its pulse
    // and PipeWire drivers would reach the same server, and hang on one that
    // has stopped answering. ALSA, unless SDL_AUDIODRIVER names another
    // (the variable outranks a hint of default priority).
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "alsa");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw Error(ErrorKind::NoOutput, msg::NoSoundSystem(SDL_GetError()));
    }
}

SdlAudioSubsystem::~SdlAudioSubsystem()
{
    const SdlCall call;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace mci
