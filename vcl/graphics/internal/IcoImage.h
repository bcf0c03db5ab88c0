#pragma once
// An icon file (.ico) read without Qt's image plugins: Qt decodes the format
// only through its ico plugin, and finding that one loads and probes every
// image plugin installed, which start-up has no time for.

#include <QImage>

#include <cstdint>
#include <span>

namespace vcl {

// The largest image of the icon, in ARGB with its mask as transparency.
// Palette images of 1, 4 or 8 bits per pixel are read, as icons of 16 or
// 256 colours are stored; anything else, or bytes that do not hold all
// that the directory and headers promise, gives a null image.
QImage DecodeIco(std::span<const std::uint8_t> ico);

} // namespace vcl
