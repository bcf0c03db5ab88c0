#pragma once

#include <string>

#include "mci/tags/Tags.h"

namespace mci {

// What the sound server's mixer lists a file's stream by: "Artist - Title"
// from its tags, the title alone where they name no artist, and the file's
// name where they give no title. Always valid UTF-8.
std::string StreamName(const Tags& tags, const std::string& path);

} // namespace mci
