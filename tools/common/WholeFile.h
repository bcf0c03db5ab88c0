#pragma once

#include <string>

namespace tool {

// Every byte of the file; throws std::runtime_error naming `path` and the
// system's reason when it cannot be opened.
std::string ReadWholeFile(const std::string& path);

} // namespace tool
