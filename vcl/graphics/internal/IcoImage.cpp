#include "vcl/graphics/internal/IcoImage.h"

#include <optional>

namespace vcl {
namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40;

// Little-endian fields, each read only where the bytes hold it.
class Fields {
public:
    explicit Fields(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> At(std::size_t at, std::size_t size) const
    {
        if (at > bytes_.size() || size > bytes_.size() - at)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = size; i-- > 0;)
            value = value << 8 | bytes_[at + i];
        return value;
    }
    bool Holds(std::size_t at, std::size_t size) const { return at <= bytes_.size() && size <= bytes_.size() - at; }
    std::span<const std::uint8_t> From(std::size_t at) const { return bytes_.subspan(at); }

private:
    std::span<const std::uint8_t> bytes_;
};

// The directory entry whose image is the widest; a width byte of 0 is 256.
std::optional<std::size_t> LargestEntry(const Fields& ico)
{
    const auto reserved = ico.At(0, 2), type = ico.At(2, 2), count = ico.At(4, 2);
    if (reserved != 0u || type != 1u || !count || !ico.Holds(kDirectorySize, *count * kEntrySize))
        return std::nullopt;
    std::optional<std::size_t> best;
    unsigned bestWidth = 0;
    for (std::size_t i = 0; i < *count; ++i) {
        const std::size_t entry = kDirectorySize + i * kEntrySize;
        const unsigned width = *ico.At(entry, 1) ? *ico.At(entry, 1) : 256;
        if (width > bestWidth) {
            best = entry;
            bestWidth = width;
        }
    }
    return best;
}

// A device-independent bitmap as an icon stores it: its height counts the
// colour rows and the mask rows together, both bottom row first.
QImage DecodeDib(const Fields& dib)
{
    const auto headerSize = dib.At(0, 4), width = dib.At(4, 4), doubleHeight = dib.At(8, 4);
    const auto bits = dib.At(14, 2), compression = dib.At(16, 4), used = dib.At(32, 4);
    if (!headerSize || *headerSize < kInfoHeaderSize || !width || !doubleHeight || !bits || !used)
        return {};
    const std::uint32_t w = *width, h = *doubleHeight / 2;
    if (compression != 0u || (*bits != 1 && *bits != 4 && *bits != 8) || w < 1 || w > 256 || h < 1 || h > 256)
        return {};
    const std::uint32_t colours = *used ? *used : 1u << *bits;
    const std::uint32_t colourStride = (w * *bits + 31) / 32 * 4, maskStride = (w + 31) / 32 * 4;
    const std::size_t palette = *headerSize, colourRows = palette + 4 * std::size_t(colours);
    const std::size_t maskRows = colourRows + std::size_t(colourStride) * h;
    if (colours > 1u << *bits || !dib.Holds(palette, 4 * std::size_t(colours)) ||
        !dib.Holds(colourRows, std::size_t(colourStride + maskStride) * h))
        return {};
    const auto pixels = dib.From(0);
    QImage image(int(w), int(h), QImage::Format_ARGB32);
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::size_t row = h - 1 - y;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::size_t bit = std::size_t(x) * *bits;
            const std::uint8_t byte = pixels[colourRows + row * colourStride + bit / 8];
            const std::uint32_t index = byte >> (8 - *bits - bit % 8) & ((1u << *bits) - 1);
            const bool transparent = pixels[maskRows + row * maskStride + x / 8] >> (7 - x % 8) & 1;
            if (index >= colours)
                return {};
            const std::size_t p = palette + 4 * std::size_t(index);
            line[x] = transparent ? 0 : qRgb(pixels[p + 2], pixels[p + 1], pixels[p]);
        }
    }
    return image;
}

} // namespace

QImage DecodeIco(std::span<const std::uint8_t> ico)
{
    const Fields directory(ico);
    const auto entry = LargestEntry(directory);
    if (!entry)
        return {};
    const auto size = directory.At(*entry + 8, 4), offset = directory.At(*entry + 12, 4);
    if (!size || !offset || !directory.Holds(*offset, *size))
        return {};
    return DecodeDib(Fields(ico.subspan(*offset, *size)));
}

} // namespace vcl
