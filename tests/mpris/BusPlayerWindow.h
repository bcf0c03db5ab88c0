#pragma once
// The player window with the bus link the program's start-up gives each of
// its players, attached here as the start-up attaches it.

#include "tests/mplayer/PlayerWindow.h"
#include "vcl/mpris/MprisLink.h"

#include <memory>
#include <string>

namespace mpris_tests {

class BusPlayerWindow : public mplayer_tests::PlayerWindow {
public:
    explicit BusPlayerWindow(const std::string& playerObject = mplayer_tests::StoredPlayerObject())
        : PlayerWindow(playerObject)
    {
        Player().SetChangeListener(std::make_unique<vcl::MprisLink>(Player()));
    }
};

} // namespace mpris_tests
