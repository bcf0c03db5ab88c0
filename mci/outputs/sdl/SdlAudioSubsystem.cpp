#include "mci/outputs/sdl/SdlAudioSubsystem.h"

#include <SDL.h>
#include <string>

#include "mci/Error.h"
#include "mci/Messages.h"

namespace mci {

std::mutex& SdlAudioLock()
{
    static std::mutex lock;
    return lock;
}

SdlAudioSubsystem::SdlAudioSubsystem()
{
    const std::lock_guard lock(SdlAudioLock());
    // SDL would otherwise take SIGINT and SIGTERM for an event queue nobody reads,
    // and the program could no longer be ended from outside.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw Error(ErrorKind::NoOutput, msg::NoSoundSystem(SDL_GetError()));
    }
}

SdlAudioSubsystem::~SdlAudioSubsystem()
{
    const std::lock_guard lock(SdlAudioLock());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace mci
