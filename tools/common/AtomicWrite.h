#pragma once
// A tool's output appears whole or not at all: the bytes go to a temporary
// file beside the target, reach the disk, and only then take the target's
// name. A failed run leaves the old target as it was and no temporary behind,
// so a build never takes a half-written file for up to date.

#include <string>
#include <string_view>

namespace tool {

// Throws std::runtime_error naming `path` and the system's reason.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

} // namespace tool
