#pragma once

#include <string>

#include "mci/decoders/OpenMedia.h"

// What the decoders' module and the player that loads it agree on: one C
// symbol, looked up by name, that hands over the way to open a file.

namespace mci {

// Raised whenever OpenedMedia, Decoder, Tags, Format or Error change, so
// that a player never calls a module built from other headers.
inline constexpr int kDecoderModuleVersion = 1;

inline constexpr const char* kDecoderModuleEntry = "tolvar_media_opener";

// The version comes first and is read before anything else of it.
struct DecoderModuleTable {
    int version;
    // OpenMedia, as the module holds it.
    OpenedMedia (*open)(const std::string& path);
};

} // namespace mci

extern "C" const mci::DecoderModuleTable* tolvar_media_opener();
