#pragma once

#include <string_view>
#include <vector>

#include "mci/tags/Tags.h"

namespace mci {

// The tags of Vorbis comments ("TITLE=...", as Ogg Vorbis and FLAC carry
// them): TITLE, every ARTIST, ALBUM and TRACKNUMBER, whatever their case.
Tags FromVorbisComments(const std::vector<std::string_view>& comments);

} // namespace mci
