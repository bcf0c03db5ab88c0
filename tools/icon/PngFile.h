#pragma once
// A PNG of the icon for the desktop entry: 8-bit RGBA, its deflate data in
// stored (uncompressed) blocks, so no compression library is needed. Scaled,
// each pixel of the icon is a square of scale x scale pixels: the larger icon
// a software centre shows keeps the icon's own pixels.

#include "IndexedImage.h"

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> EncodePng(const IndexedImage& image, int scale = 1);
