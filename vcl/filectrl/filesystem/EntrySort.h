#pragma once
// The order of a listing: directories first, then the rest, each by name
// without regard to ASCII case, ties broken by the exact bytes so the order
// never depends on the disk.

#include "vcl/filectrl/filesystem/DirectoryReader.h"

#include <cstdint>
#include <vector>

namespace vcl {

// The indices of `entries` in that order. A huge listing is sorted in parts
// on several cores, which then merge.
std::vector<std::uint32_t> SortedOrder(const std::vector<DirectoryEntry>& entries);

} // namespace vcl
