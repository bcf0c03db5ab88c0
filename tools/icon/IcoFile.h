#pragma once
// The .ico file: one 32x32 image in 4 bits per pixel with its AND mask.

#include "IndexedImage.h"

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> EncodeIco(const IndexedImage& image);
