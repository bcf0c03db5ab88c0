#include "vcl/mplayer/MPButtonRules.h"

namespace vcl {

TButtonSet ButtonsForMode(TMPModes mode)
{
    constexpr TButtonSet seek = ButtonBit(btNext) | ButtonBit(btPrev);
    switch (mode) {
    case mpNotReady: return 0;
    case mpStopped:
    case mpOpen: return ButtonBit(btPlay) | seek;
    case mpPlaying: return ButtonBit(btPause) | ButtonBit(btStop) | seek;
    case mpPaused: return ButtonBit(btPlay) | ButtonBit(btPause) | ButtonBit(btStop) | seek;
    case mpRecording:
    case mpSeeking: return ButtonBit(btStop);
    }
    return 0;
}

TButtonSet EnabledInMode(TButtonSet stored, TMPModes mode) { return stored & ButtonsForMode(mode); }

} // namespace vcl
