#pragma once

namespace mci {

// What the player is doing.
enum class Mode {
    NotReady, // nothing is open
    Stopped,  // a file is open and not playing (right after Open, after Stop, at the end)
    Playing,
    Paused,
};

} // namespace mci
