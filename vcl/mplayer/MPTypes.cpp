/*
 * Holds two tables in the order of TMPBtnType, so a change to that enum must be made in both.
 */
#include "vcl/mplayer/MPTypes.h"

namespace vcl {

const SetTable& MPButtonNames()
{
    static const SetTable names(
        "TButtonSet", {"btPlay", "btPause", "btStop", "btNext", "btPrev", "btStep", "btBack", "btRecord", "btEject"});
    return names;
}

const char* MPButtonCaption(TMPBtnType button)
{
    static constexpr const char* captions[kMPButtonCount] = {"Play", "Pause", "Stop",   "Next", "Prev",
                                                             "Step", "Back",  "Record", "Eject"};
    // Indexed without a check: button must be 0 to 8.
    return captions[button];
}

} // namespace vcl
