#pragma once
// Which buttons make sense in each mode of an open device. The control shows
// the intersection of these with its EnabledButtons.

#include "vcl/mplayer/MPTypes.h"

namespace vcl {

// Stopped: Play, Next, Prev. Playing: Pause, Stop, Next, Prev (Play would do
// nothing). Paused: Play, Pause (both resume), Stop, Next, Prev. The device
// cannot step, go back a frame, record or eject, so those stay off while
// media is open. With nothing open, every button is allowed: the stored
// settings are shown as they are, and pressing one says no file is open.
TButtonSet ButtonsForMode(TMPModes mode);

} // namespace vcl
