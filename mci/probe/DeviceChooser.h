#pragma once

#include <memory>
#include <string>

#include "mci/Player.h"
#include "mci/decoders/Decoder.h"

namespace mci {

struct OpenedMedia {
    Device device = Device::None;
    std::unique_ptr<Decoder> decoder;
};

// Opens path and picks its device from the bytes: the containers libsndfile
// plays by their signatures, then MPEG audio by a chain of frame headers
// (after any ID3v2 tags). Throws Error saying what is wrong with the file.
OpenedMedia OpenMedia(const std::string& path);

} // namespace mci
