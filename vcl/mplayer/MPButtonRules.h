#pragma once
// Which buttons make sense in each mode of the device. The control shows the
// intersection of these with its EnabledButtons; EnabledInMode is that rule,
// for every place that must agree with the buttons on screen.

#include "vcl/mplayer/MPTypes.h"

namespace vcl {

// Nothing open: none, since every command needs a file. Stopped: Play, Next,
// Prev. Playing: Pause, Stop, Next, Prev (Play would do nothing). Paused:
// Play, Pause (both resume), Stop, Next, Prev. The device cannot step, go
// back a frame, record or eject, so those stay off while media is open.
TButtonSet ButtonsForMode(TMPModes mode);

// The buttons a user can press: those of `stored` (the EnabledButtons
// setting) that make sense in `mode`.
TButtonSet EnabledInMode(TButtonSet stored, TMPModes mode);

} // namespace vcl
