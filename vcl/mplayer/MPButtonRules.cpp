#include "vcl/mplayer/MPButtonRules.h"

namespace vcl {

TButtonSet ButtonsForMode(TMPModes mode)
{
    constexpr TButtonSet seek = ButtonBit(btNext) | ButtonBit(btPrev);
    switch (mode) {
    case mpStopped: return ButtonBit(btPlay) | seek;
    case mpPlaying: return ButtonBit(btPause) | ButtonBit(btStop) | seek;
    case mpPaused: return ButtonBit(btPlay) | ButtonBit(btPause) | ButtonBit(btStop) | seek;
    default: return 0; // not ready; the device has no mode beyond these four
    }
}

TButtonSet EnabledInMode(TButtonSet stored, TMPModes mode) { return stored & ButtonsForMode(mode); }

} // namespace vcl
