// The program icon as the build writes it: an .ico of one 32x32 image in 16
// colours, embedded as MAINICON, a PNG of the same pixels, and a 128x128 PNG
// showing each of them as a 4x4 square.

#include "vcl/resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ByteVector = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector rather than an error; it is the callers' size
// checks and at() calls that notice.
ByteVector ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), {});
}

// Little-endian number of size bytes, at most 4, as .ico files and deflate's stored lengths use.
// It goes from the last byte down: 28 00 00 00 gives 40. Reading past the end throws through at().
std::uint32_t Le(const ByteVector& b, std::size_t at, int size)
{
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | b.at(at + i);
    return v;
}

// Big-endian 32-bit number, the order of PNG lengths, CRCs and the Adler-32: 00 00 00 20 gives 32.
std::uint32_t Be(const ByteVector& b, std::size_t at)
{
    return b.at(at) << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}

// RGBA of every pixel, top row first, as the .ico shows it.
struct Pixels {
    // Packed as 0xRRGGBBAA, pixel (x, y) at y * 32 + x. A fully transparent pixel is 0 whatever
    // colour is stored under it; opaque black is 0x000000FF, so the two stay distinct.
    std::array<std::uint32_t, 32 * 32> rgba{};
};

// 6 bytes of directory header and one entry of 16 bytes.
constexpr std::size_t Image = 22; // after the directory and its one entry

// Combines the three tables that follow the 40-byte bitmap header: the palette, a 4-bit palette
// index per pixel, and a 1-bit transparency mask. Both decoders produce the same normal form, so
// their results can be compared pixel by pixel.
Pixels IcoPixels(const ByteVector& ico)
{
    Pixels pixels;
    // The palette is 16 entries of 4 bytes, a colour row 16 bytes and a mask row 4 bytes. That
    // puts the palette at 62, the colours at 126 and the mask at 638.
    const std::size_t palette = Image + 40, colours = palette + 64, mask = colours + 32 * 16;
    for (int y = 0; y < 32; ++y) {
        const int row = 31 - y; // stored bottom row first
        for (int x = 0; x < 32; ++x) {
            // Two pixels share a byte, the left one in the high half: x = 5 is the low half of
            // byte 2 in its row.
            const std::uint8_t pair = ico.at(colours + row * 16 + x / 2);
            const int index = x % 2 ? pair & 15 : pair >> 4;
            // The leftmost pixel is the top bit of its mask byte: x = 10 is in byte 1, shifted
            // right by 5. A set bit means transparent.
            const bool transparent = ico.at(mask + row * 4 + x / 8) >> (7 - x % 8) & 1;
            // Palette entries are stored blue, green, red, reserved, so red is read from p + 2 and
            // blue from p.
            const std::size_t p = palette + 4 * index;
            pixels.rgba[y * 32 + x] = transparent ? 0 : (ico[p + 2] << 24 | ico[p + 1] << 16 | ico[p] << 8 | 0xFFu);
        }
    }
    return pixels;
}

// The CRC-32 of PNG, worked out bit by bit with the reflected polynomial: the register starts as
// all ones and is inverted at the end.
std::uint32_t Crc32(const ByteVector& b, std::size_t at, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = at; i < at + size; ++i) {
        crc ^= b.at(i);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Reads the PNG's chunks, checking each CRC, and unpacks stored deflate
// blocks. Scaled, each icon pixel is a scale x scale square, which must be of
// one colour; its pixels are those of the squares.
Pixels PngPixels(const ByteVector& png, int scale = 1)
{
    // A row is one filter byte and 4 bytes per pixel: 129 bytes at scale 1, 513 at scale 4, where
    // the side is 128.
    const std::uint32_t side = 32 * scale, row = 1 + side * 4;
    const ByteVector signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    ByteVector zlib;
    for (std::size_t at = 8; at < png.size();) {
        const std::uint32_t length = Be(png, at);
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        // The CRC covers the type and the data but not the length field, hence the start at + 4
        // and the extra 4 bytes.
        EXPECT_EQ(Be(png, at + 8 + length), Crc32(png, at + 4, length + 4)) << type;
        if (type == "IHDR") {
            // Width, height, 8 bits per channel, and colour type 6, which is RGB with alpha. The 4
            // bytes per pixel assumed below depend on the last two.
            EXPECT_EQ(Be(png, at + 8), side);
            EXPECT_EQ(Be(png, at + 12), side);
            EXPECT_EQ(png.at(at + 16), 8);
            EXPECT_EQ(png.at(at + 17), 6);
        } else if (type == "IDAT") {
            // The compressed stream may be split over several IDAT chunks at any byte, so it is
            // joined before it is unpacked.
            zlib.insert(zlib.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
        }
        // Length, type and CRC take 12 bytes beside the data.
        at += 12 + length;
    }
    // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x7801 is
    // 30721, or 31 * 991.
    EXPECT_EQ((zlib.at(0) << 8 | zlib.at(1)) % 31, 0) << "zlib header check";
    ByteVector raw;
    std::size_t at = 2;
    // A stored block has 5 bytes before its data: the flags, the length and the length's
    // complement. Bit 0 of the flags marks the last block. The length has 16 bits, so the 65664
    // raw bytes of the large image cannot fit in one block.
    for (bool last = false; !last;) {
        last = zlib.at(at) & 1;
        EXPECT_EQ(zlib.at(at) >> 1 & 3, 0) << "a stored block";
        const std::uint32_t length = Le(zlib, at + 1, 2);
        EXPECT_EQ(length ^ Le(zlib, at + 3, 2), 0xFFFFu);
        raw.insert(raw.end(), zlib.begin() + at + 5, zlib.begin() + at + 5 + length);
        at += 5 + length;
    }
    // The Adler-32 runs over the unpacked bytes, filter bytes included. After the loop above, at
    // stands on the stored checksum.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(Be(zlib, at), b << 16 | a) << "Adler-32";
    Pixels pixels;
    EXPECT_EQ(raw.size(), side * row);
    for (std::uint32_t y = 0; y < side; ++y) {
        // Filter 0 leaves the row as it is, so the bytes below can be used as pixel values without
        // undoing anything.
        EXPECT_EQ(raw.at(y * row), 0) << "filter of row " << y;
        for (std::uint32_t x = 0; x < side; ++x) {
            const std::size_t p = y * row + 1 + x * 4;
            const std::uint32_t rgba =
                raw.at(p + 3) == 0 ? 0 : (raw.at(p) << 24 | raw.at(p + 1) << 16 | raw.at(p + 2) << 8 | raw.at(p + 3));
            // Integer division finds the square: at scale 4, pixel (5, 9) belongs to column 1 of
            // row 2, index 65.
            std::uint32_t& square = pixels.rgba[y / scale * 32 + x / scale];
            // Rows and columns ascend, so the top-left pixel of a square is met first and sets the
            // colour for the rest to match. At scale 1 each pixel is its own square.
            if (x % scale == 0 && y % scale == 0)
                square = rgba;
            else if (rgba != square)
                ADD_FAILURE() << "pixel " << x << "," << y << " differs from its square's first";
        }
    }
    return pixels;
}

TEST(Icon, TheIcoHoldsOne32By32ImageIn16Colours)
{
    const ByteVector ico = ReadBytes(ICON_ICO_PATH);
    // Comes to 766 bytes. It must be an ASSERT, as the ico[...] reads below are not
    // bounds-checked.
    ASSERT_EQ(ico.size(), 22u + 40 + 64 + 32 * 16 + 32 * 4);
    EXPECT_EQ(Le(ico, 0, 2), 0u);
    EXPECT_EQ(Le(ico, 2, 2), 1u) << "type: icon";
    EXPECT_EQ(Le(ico, 4, 2), 1u) << "one image";
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(ico[8], 16) << "colours";
    EXPECT_EQ(Le(ico, 12, 2), 4u) << "bits per pixel";
    // The entry gives the size of the image data and its offset, which must lead right behind the
    // entry and run to the end of the file.
    EXPECT_EQ(Le(ico, 14, 4), ico.size() - Image);
    EXPECT_EQ(Le(ico, 18, 4), Image);

    EXPECT_EQ(Le(ico, Image, 4), 40u);
    EXPECT_EQ(Le(ico, Image + 4, 4), 32u);
    EXPECT_EQ(Le(ico, Image + 8, 4), 64u) << "colour rows and mask rows";
    EXPECT_EQ(Le(ico, Image + 12, 2), 1u);
    EXPECT_EQ(Le(ico, Image + 14, 2), 4u);
    EXPECT_EQ(Le(ico, Image + 16, 4), 0u) << "uncompressed";
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ico[Image + 40 + 4 * i + 3], 0) << "reserved byte of colour " << i;
}

TEST(Icon, TheImageIsADrawingNotABlankAndTransparentAroundIt)
{
    const Pixels pixels = IcoPixels(ReadBytes(ICON_ICO_PATH));
    int opaque = 0;
    std::vector<std::uint32_t> colours;
    for (std::uint32_t p : pixels.rgba) {
        if (p == 0)
            continue;
        ++opaque;
        if (std::find(colours.begin(), colours.end(), p) == colours.end())
            colours.push_back(p);
    }
    // Loose bounds rather than exact counts, so the drawing can change a little: over 100 opaque
    // pixels, but under half of the 1024.
    EXPECT_GT(opaque, 100);
    EXPECT_LT(opaque, 32 * 32 / 2);
    EXPECT_GE(colours.size(), 3u);
    EXPECT_EQ(pixels.rgba[0], 0u) << "top-left corner shows the desktop";
    EXPECT_EQ(pixels.rgba[31 * 32 + 31], 0u) << "bottom-right corner shows the desktop";
}

TEST(Icon, ThePngShowsTheSamePixelsAsTheIco)
{
    const Pixels ico = IcoPixels(ReadBytes(ICON_ICO_PATH));
    const Pixels png = PngPixels(ReadBytes(ICON_PNG_PATH));
    // ASSERT stops at the first difference instead of reporting up to 1024 of them.
    for (int i = 0; i < 32 * 32; ++i)
        ASSERT_EQ(png.rgba[i], ico.rgba[i]) << "pixel " << i % 32 << "," << i / 32;
}

TEST(Icon, TheLargePngShowsEachPixelOfTheIcoAsASquare)
{
    const Pixels ico = IcoPixels(ReadBytes(ICON_ICO_PATH));
    // That each square has one colour is checked inside PngPixels; what is left to compare here is
    // one colour per square.
    const Pixels png = PngPixels(ReadBytes(ICON_PNG_LARGE_PATH), 4);
    for (int i = 0; i < 32 * 32; ++i)
        ASSERT_EQ(png.rgba[i], ico.rgba[i]) << "square " << i % 32 << "," << i / 32;
}

TEST(Icon, MainIconIsEmbeddedAsTheIcoFile)
{
    const auto embedded = vcl::FindResource("MAINICON");
    EXPECT_EQ(ByteVector(embedded.begin(), embedded.end()), ReadBytes(ICON_ICO_PATH));
}

} // namespace
