#pragma once

#include <filesystem>
#include <span>

#include "mci/modules/SharedModule.h"
#include "mci/outputs/OutputDriver.h"

namespace mci {

// The loadable module that holds the sound output drivers and, through them,
// libpulse and SDL: the player does not link them, so that it starts without
// loading them and their own libraries, and loads them when sound is first
// played.
class OutputModule {
public:
    // Loads the module at `file` and takes its table of drivers. Throws
    // Error(NoOutput), naming the file and why, when it is missing, does not
    // load, or was built for another version of the table.
    explicit OutputModule(const std::filesystem::path& file);

    std::span<const OutputDriver> Drivers() const noexcept { return drivers_; }

private:
    SharedModule module_;
    std::span<const OutputDriver> drivers_;
};

// Where the player's module is: in the program's own library directory beside
// the running executable's bin/ (the build names it), in the build tree and
// installed alike, so the test programs beside the player load it too.
std::filesystem::path InstalledOutputModule();

// The drivers of the player's module, loaded on the first call and kept for
// the process. Called on whichever thread first opens an output (a player's
// playback thread); a call made meanwhile waits for that load. A load that
// failed is tried again on the next call.
std::span<const OutputDriver> LoadedOutputDrivers();

} // namespace mci
