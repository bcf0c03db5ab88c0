#pragma once

#include <cstddef>

#include "mci/SoundServerNames.h"
#include "mci/outputs/OutputDriver.h"

// What the outputs' module and the player that loads it agree on: one C
// symbol, looked up by name, that hands over the table of drivers.

namespace mci {

// Raised whenever OutputDriver, OutputFactory, Output or SoundServerNames
// change, so that a player never walks the table of a module built from
// other headers.
inline constexpr int kOutputModuleVersion = 2;

inline constexpr const char* kOutputModuleEntry = "tolvar_output_drivers";

// The version comes first and is read before anything else of it.
struct OutputModuleTable {
    int version;
    const OutputDriver* drivers;
    std::size_t count;
    // How the sound server is to list the player's streams, as the start-up
    // gave them; called once, before any driver is made.
    void (*name_sound_server_clients)(const SoundServerNames& names) noexcept;
};

} // namespace mci

extern "C" const mci::OutputModuleTable* tolvar_output_drivers();
