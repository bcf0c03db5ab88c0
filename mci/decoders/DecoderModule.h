#pragma once

#include <filesystem>
#include <string>

#include "mci/decoders/OpenMedia.h"
#include "mci/modules/SharedModule.h"

namespace mci {

// The loadable module that holds the decoders and, through them, libmpg123,
// libsndfile, libFLAC and libvorbisfile with their codecs, and what reads a
// file's bytes and tags: the player does not link them, so that it starts
// without loading them, and loads them once its window is up.
class DecoderModule {
public:
    // Loads the module at `file`. Throws ModuleError, naming the file and
    // why, when it is missing, does not load, or was built for another
    // version of the table.
    explicit DecoderModule(const std::filesystem::path& file);

    // OpenMedia, through the module: throws Error as it does.
    OpenedMedia Open(const std::string& path) const { return open_(path); }

private:
    SharedModule module_;
    OpenedMedia (*open_)(const std::string& path);
};

// Where the player's module is: in the program's own library directory beside
// the running executable's bin/, as for the outputs' module. Throws ModuleError.
std::filesystem::path InstalledDecoderModule();

// The player's module, loaded on the first call and kept for the process; a
// call made while another thread loads it waits for that load. A load that
// failed throws ModuleError and is tried again on the next call.
const DecoderModule& LoadedDecoderModule();

// Starts loading the player's module on a thread of its own, where no load
// has started yet; a failure is left for the next LoadedDecoderModule to
// report.
void LoadDecodersAhead() noexcept;

// Opens path as OpenMedia does, through the player's module; a module that
// cannot be had is an Error (Other) that says why.
OpenedMedia OpenMediaThroughModule(const std::string& path);

} // namespace mci
