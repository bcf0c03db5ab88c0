#pragma once
// How the sound server lists the program's streams (its volume control
// shows them): given once by the start-up, before any sound is played.

namespace mci {

struct SoundServerNames {
    const char* name = ""; // what people read
    const char* id = "";   // the application id, also the icon's name
};

// Called once, on the main thread, before any other thread starts. The texts
// must live for the rest of the run; until then the server is given empty names.
void NameSoundServerClients(const SoundServerNames& names) noexcept;

} // namespace mci
