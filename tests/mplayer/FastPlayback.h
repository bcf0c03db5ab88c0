#pragma once
// These tests are about the control: its modes, buttons and events, which no
// real sound device shows better than a memory one (mci's tests play through
// the real outputs). So their players play to a memory device, faster than
// real time.

#include "mci/testing/MemoryOutput.h"
#include "vcl/mplayer/TMediaPlayer.h"

#include <memory>

namespace mplayer_tests {

// Fast enough that no test waits long on the sound, slow enough that the
// position still moves step by step between two looks at it.
inline constexpr double kPlaySpeed = 4.0;

// From now on `player` plays to a memory device of its own, kPlaySpeed times
// as fast as real time; the device is there for a test to unplug.
inline std::shared_ptr<mci::MemoryDevice> PlayFast(TMediaPlayer& player)
{
    auto device =
        std::make_shared<mci::MemoryDevice>(mci::MemoryDevice::Options{.speed = kPlaySpeed, .capture = false});
    player.SetOutputs(std::make_unique<mci::MemoryOutputFactory>(device));
    return device;
}

} // namespace mplayer_tests
