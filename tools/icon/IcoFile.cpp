#include "IcoFile.h"

namespace {

constexpr int Size = IndexedImage::Size;
constexpr std::uint32_t DirectorySize = 6 + 16;
constexpr std::uint32_t HeaderSize = 40;
constexpr std::uint32_t PaletteSize = 16 * 4;
constexpr std::uint32_t ColourRowBytes = Size / 2;             // two pixels a byte; already a multiple of 4
constexpr std::uint32_t MaskRowBytes = (Size / 8 + 3) / 4 * 4; // rows padded to 32 bits
constexpr std::uint32_t PixelBytes = Size * ColourRowBytes + Size * MaskRowBytes;

class Bytes {
public:
    void U8(std::uint32_t v) { out_.push_back(static_cast<std::uint8_t>(v)); }
    void U16(std::uint32_t v)
    {
        U8(v);
        U8(v >> 8);
    }
    void U32(std::uint32_t v)
    {
        U16(v);
        U16(v >> 16);
    }
    std::vector<std::uint8_t> Take() { return std::move(out_); }

private:
    std::vector<std::uint8_t> out_;
};

} // namespace

std::vector<std::uint8_t> EncodeIco(const IndexedImage& image)
{
    Bytes out;
    out.U16(0); // reserved
    out.U16(1); // icon
    out.U16(1); // one image
    out.U8(Size);
    out.U8(Size);
    out.U8(16); // colours
    out.U8(0);
    out.U16(1); // planes
    out.U16(4); // bits per pixel
    out.U32(HeaderSize + PaletteSize + PixelBytes);
    out.U32(DirectorySize);

    out.U32(HeaderSize);
    out.U32(Size);
    out.U32(2 * Size); // colour rows and mask rows together
    out.U16(1);
    out.U16(4);
    out.U32(0); // uncompressed
    out.U32(PixelBytes);
    out.U32(0);
    out.U32(0);
    out.U32(16);
    out.U32(0);
    for (const Rgb& c : image.palette) {
        out.U8(c.b);
        out.U8(c.g);
        out.U8(c.r);
        out.U8(0);
    }
    // Both bitmaps run bottom row first. Transparent pixels hold colour 0 so
    // the screen shows through unchanged.
    for (int y = Size - 1; y >= 0; --y)
        for (int x = 0; x < Size; x += 2) {
            const auto at = [&](int px) { return image.opaque[y * Size + px] ? image.index[y * Size + px] : 0; };
            out.U8(at(x) << 4 | at(x + 1));
        }
    for (int y = Size - 1; y >= 0; --y)
        for (std::uint32_t byte = 0; byte < MaskRowBytes; ++byte) {
            std::uint32_t bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = static_cast<int>(byte) * 8 + bit;
                const bool transparent = x >= Size || !image.opaque[y * Size + x];
                bits |= (transparent ? 1u : 0u) << (7 - bit);
            }
            out.U8(bits);
        }
    return out.Take();
}
