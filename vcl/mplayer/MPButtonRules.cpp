#include "vcl/mplayer/MPButtonRules.h"

namespace vcl {

TButtonSet ButtonsForMode(TMPModes mode)
{
    constexpr TButtonSet seek = ButtonBit(btNext) | ButtonBit(btPrev);
    switch (mode) {
    case mpNotReady:
        return kAllMPButtons;
    case mpStopped:
    case mpOpen:
        return ButtonBit(btPlay) | seek;
    case mpPlaying:
        return ButtonBit(btPause) | ButtonBit(btStop) | seek;
    case mpPaused:
        return ButtonBit(btPlay) | ButtonBit(btPause) | ButtonBit(btStop) | seek;
    case mpRecording:
    case mpSeeking:
        return ButtonBit(btStop);
    }
    return 0;
}

} // namespace vcl
