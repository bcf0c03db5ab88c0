#include "mci/outputs/sdl/SdlAudioSubsystem.h"

#include <SDL.h>
#include <string>

#include "mci/Error.h"

namespace mci {

SdlAudioSubsystem::SdlAudioSubsystem() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    throw Error(Error::Kind::NoOutput, std::string("No audio output available: no sound system could be started (") +
                                           SDL_GetError() + "). Check that a sound device or sound server is running.");
  }
}

SdlAudioSubsystem::~SdlAudioSubsystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

}  // namespace mci
