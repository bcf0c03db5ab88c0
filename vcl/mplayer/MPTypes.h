#pragma once
// The names the media player control shares with the program: its buttons,
// sets of them, and the modes of its device.

#include "vcl/classes/IdentTable.h"

// Element order is the order the form stream's set bits use (button i is bit i).
enum TMPBtnType { btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject };
inline constexpr int kMPButtonCount = 9;

// A set of buttons: bit i stands for button i.
using TButtonSet = unsigned;
inline constexpr TButtonSet kAllMPButtons = (1u << kMPButtonCount) - 1;

constexpr TButtonSet ButtonBit(TMPBtnType button) { return 1u << button; }
constexpr bool Contains(TButtonSet set, TMPBtnType button) { return (set & ButtonBit(button)) != 0; }

enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

namespace vcl {

// The element names a form stream uses for a button set.
const SetTable& MPButtonNames();
// "Play", "Pause", ...: what a person (or an accessibility tool) calls the button.
const char* MPButtonCaption(TMPBtnType button);

} // namespace vcl
