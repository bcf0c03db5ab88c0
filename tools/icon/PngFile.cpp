/*
 * Builds a PNG in memory from the indexed picture. EncodePng writes the signature and three
 * chunks; for the pixel chunk, Scanlines expands the picture to RGBA rows, ZlibStored wraps those
 * rows in a zlib stream, and Chunk frames the result with its length and CRC. The helpers pass
 * byte vectors along and share no state that changes between calls.
 */
#include "PngFile.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr int Size = IndexedImage::Size;
// A stored block holds its length in 16 bits, so longer data has to be split.
constexpr std::size_t MaxStoredBlock = 65535;

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data)
{
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        // Reducing at every step keeps both sums below 65521, so b fits the upper half of the
        // result.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void BigEndian(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data)
{
    BigEndian(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the CRC covers the type and data but not the
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    BigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// Each row: filter type 0, then RGBA pixels.
std::vector<std::uint8_t> Scanlines(const IndexedImage& image, int scale)
{
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < Size * scale; ++y) {
        raw.push_back(0);
        for (int x = 0; x < Size * scale; ++x) {
            // Integer division maps a square of output pixels to one source pixel: at scale 4, x =
            // 7 and y = 9 give 2 * 32 + 1 = 65.
            const int at = y / scale * Size + x / scale;
            const bool opaque = image.opaque[at];
            const Rgb c = opaque ? image.palette[image.index[at]] : Rgb{0, 0, 0};
            raw.insert(raw.end(), {c.r, c.g, c.b, static_cast<std::uint8_t>(opaque ? 255 : 0)});
        }
    }
    return raw;
}

// At scale 4 the rows take 128 * 513 = 65664 bytes, so they become a full block and one of 129
// bytes. Empty input still gets one final block, since the loop body runs before the test.
std::vector<std::uint8_t> ZlibStored(const std::vector<std::uint8_t>& raw)
{
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t length = std::min(MaxStoredBlock, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        // Length and its complement go low byte first, unlike the big-endian checksum that ends
        // the stream.
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + at, raw.begin() + at + length);
        at += length;
    } while (at < raw.size());
    BigEndian(out, Adler32(raw));
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const IndexedImage& image, int scale)
{
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    BigEndian(header, Size * scale);
    BigEndian(header, Size * scale);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", ZlibStored(Scanlines(image, scale)));
    Chunk(out, "IEND", {});
    return out;
}
