#pragma once

#include "mci/tags/Tags.h"

namespace mci {

class File;

// The title, artists, album and track number of the ID3v2 tag (2.2, 2.3 or
// 2.4) at the start of `file`. Reads a bounded amount whatever the tag
// claims; a frame compressed, encrypted, too large or not valid text gives nothing.
Tags ReadId3v2Tags(const File& file);

} // namespace mci
