#pragma once
// A small picture in 16 colours with a transparency mask: what the .ico is
// written from.

#include <array>
#include <cstdint>
#include <vector>

struct Rgb {
    std::uint8_t r, g, b;
};

struct IndexedImage {
    static constexpr int Size = 32;
    std::array<Rgb, 16> palette{};
    std::vector<std::uint8_t> index = std::vector<std::uint8_t>(Size * Size, 0); // row by row, top first
    std::vector<bool> opaque = std::vector<bool>(Size * Size, false);

    void Set(int x, int y, std::uint8_t colour)
    {
        index[y * Size + x] = colour;
        opaque[y * Size + x] = true;
    }
};
