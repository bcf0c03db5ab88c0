#pragma once
// A PNG of the icon for the desktop entry: 8-bit RGBA, its deflate data in
// stored (uncompressed) blocks, so no compression library is needed.

#include "IndexedImage.h"

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> EncodePng(const IndexedImage& image);
