/*
 * Searches a byte buffer for the start of an Ogg logical stream. FindOggStream jumps from one
 * capture pattern to the next, PageAt rejects those that do not head a complete page with a
 * matching checksum, and the first page left that is flagged as beginning a stream settles the
 * offset and codec.
 */
#include "mci/probe/OggProbe.h"

#include <string_view>

#include "mci/probe/Magic.h"

namespace mci {
namespace {

constexpr std::size_t kPageHeader = 27;
constexpr std::size_t kCrcAt = 22;
constexpr std::uint8_t kBeginsStream = 0x02;

// Works from the most significant bit down, from zero and with no final inversion, so the
// reflected CRC-32 of zlib would not match here.
std::uint32_t OggCrc(std::span<const std::uint8_t> page)
{
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // The CRC field itself counts as zeros.
        const std::uint8_t byte = i >= kCrcAt && i < kCrcAt + 4 ? 0 : page[i];
        crc ^= std::uint32_t{byte} << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

std::uint32_t LittleEndian32(const std::uint8_t* p)
{
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// The bytes of the whole page at `at`, or nothing where none is.
std::optional<std::span<const std::uint8_t>> PageAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    if (!MagicAt(bytes, at, "OggS") || at + kPageHeader > bytes.size() || bytes[at + 4] != 0)
        return std::nullopt;
    const std::size_t segments = bytes[at + 26];
    if (at + kPageHeader + segments > bytes.size())
        return std::nullopt;
    std::size_t size = kPageHeader + segments;
    // Each table entry adds 0 to 255 body bytes: two segments of 255 and 10 make a page of 27 + 2
    // + 265 = 294 bytes.
    for (std::size_t i = 0; i < segments; ++i)
        size += bytes[at + kPageHeader + i];
    if (at + size > bytes.size())
        return std::nullopt;
    const auto page = bytes.subspan(at, size);
    if (OggCrc(page) != LittleEndian32(page.data() + kCrcAt))
        return std::nullopt;
    return page;
}

} // namespace

std::optional<OggStream> FindOggStream(std::span<const std::uint8_t> bytes)
{
    // Every file opened is searched: only where the capture pattern is is a page looked at.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (std::size_t at = text.find("OggS"); at != std::string_view::npos; at = text.find("OggS", at + 1)) {
        const auto page = PageAt(bytes, at);
        if (!page || ((*page)[5] & kBeginsStream) == 0)
            continue;
        // The first packet follows the segment table: with one segment it starts at 27 + 1 = 28.
        const std::size_t packet = kPageHeader + (*page)[26];
        const bool vorbis = MagicAt(*page, packet, "\x01vorbis");
        return OggStream{at, vorbis ? OggCodec::Vorbis : OggCodec::Other};
    }
    return std::nullopt;
}

} // namespace mci
