#include "mci/probe/MpegProbe.h"

#include <algorithm>

#include "mci/probe/Magic.h"

namespace mci {
namespace {

constexpr int kChainLength = 3;
// Longer than any free-format frame a decoder accepts, so the search for the next header ends.
constexpr std::size_t kMaxFreeFormatFrame = 8192;

std::uint32_t BigEndian32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t LittleEndian32(const std::uint8_t* p)
{
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

std::optional<MpegHeader> HeaderAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    if (at + 4 > bytes.size())
        return std::nullopt;
    return ParseMpegHeader(bytes.data() + at);
}

// Length of the frame at `at`. Free format frames have no size in their
// header: the next header of the same stream tells it.
std::size_t FrameLengthAt(std::span<const std::uint8_t> bytes, std::size_t at, const MpegHeader& h)
{
    if (!h.FreeFormat())
        return static_cast<std::size_t>(h.FrameBytes());
    const std::size_t last = std::min(bytes.size(), at + kMaxFreeFormatFrame);
    for (std::size_t next = at + static_cast<std::size_t>(h.InfoTagOffset()); next + 4 <= last; ++next) {
        const auto other = HeaderAt(bytes, next);
        if (other && other->SameStreamAs(h))
            return next - at;
    }
    return 0;
}

bool IsChainStart(std::span<const std::uint8_t> bytes, std::size_t at, const MpegHeader& first, bool at_end)
{
    std::size_t pos = at;
    MpegHeader h = first;
    for (int found = 1;; ++found) {
        const std::size_t length = FrameLengthAt(bytes, pos, h);
        if (length < 4)
            return false;
        pos += length;
        if (found == kChainLength)
            return true;
        // Out of bytes: two linked headers will do, or a single frame that fills the audio exactly.
        if (pos + 4 > bytes.size())
            return found >= 2 || (at_end && pos == bytes.size());
        const auto next = HeaderAt(bytes, pos);
        if (!next || !next->SameStreamAs(first))
            return false;
        h = *next;
    }
}

// The frame count of a Xing/Info header, which libmpg123 reads for the exact
// length: the frames after the one that holds it.
std::optional<std::int64_t> XingFrameCount(std::span<const std::uint8_t> bytes, std::size_t at, const MpegHeader& h)
{
    if (h.layer != 3)
        return std::nullopt;
    const std::size_t info = at + static_cast<std::size_t>(h.InfoTagOffset());
    if (!MagicAt(bytes, info, "Xing") && !MagicAt(bytes, info, "Info"))
        return std::nullopt;
    if (info + 12 > bytes.size())
        return std::nullopt;
    constexpr std::uint32_t kFramesFieldPresent = 1;
    if ((BigEndian32(bytes.data() + info + 4) & kFramesFieldPresent) == 0)
        return std::nullopt;
    return BigEndian32(bytes.data() + info + 8);
}

// The frame count of a VBRI header, always 32 bytes after the frame's header:
// "VBRI", version, delay, quality and byte count before it. libmpg123 reads
// none of it and decodes that frame as audio.
std::optional<std::int64_t> VbriFrameCount(std::span<const std::uint8_t> bytes, std::size_t at, const MpegHeader& h)
{
    constexpr std::size_t kVbriOffset = 4 + 32;
    constexpr std::size_t kFramesField = 14;
    const std::size_t vbri = at + kVbriOffset;
    if (h.layer != 3 || !MagicAt(bytes, vbri, "VBRI") || vbri + kFramesField + 4 > bytes.size())
        return std::nullopt;
    return BigEndian32(bytes.data() + vbri + kFramesField);
}

constexpr std::size_t kId3v1 = 128;
constexpr std::size_t kApeFooter = 32;

// The size of a Lyrics3v2 tag ending at end of tail, as its footer (six
// digits, then "LYRICS200") gives it, footer included; 0 when none ends there.
std::size_t Lyrics3v2Size(std::span<const std::uint8_t> tail, std::size_t end)
{
    constexpr std::size_t kFooter = 6 + 9;
    if (end < kFooter || !MagicAt(tail, end - 9, "LYRICS200"))
        return 0;
    std::size_t size = 0;
    for (std::size_t i = end - kFooter; i < end - 9; ++i) {
        if (tail[i] < '0' || tail[i] > '9')
            return 0;
        size = size * 10 + (tail[i] - '0');
    }
    return size + kFooter;
}

bool EndsWithId3v1(std::span<const std::uint8_t> tail, std::int64_t room)
{
    return tail.size() >= kId3v1 && room >= static_cast<std::int64_t>(kId3v1) &&
           MagicAt(tail, tail.size() - kId3v1, "TAG");
}

} // namespace

std::size_t TrailingTagBytesWanted(std::span<const std::uint8_t> tail)
{
    if (!EndsWithId3v1(tail, static_cast<std::int64_t>(tail.size())))
        return kTrailingTagProbeBytes;
    return kId3v1 + Lyrics3v2Size(tail, tail.size() - kId3v1) + kApeFooter;
}

std::int64_t Id3v2TagSize(std::span<const std::uint8_t> b)
{
    if (b.size() < 10 || !MagicAt(b, 0, "ID3") || b[3] == 0xFF || b[4] == 0xFF)
        return 0;
    std::int64_t body = 0;
    for (int i = 6; i < 10; ++i) {
        if (b[i] & 0x80)
            return 0;
        body = body << 7 | b[i];
    }
    constexpr std::uint8_t kFooterPresent = 0x10;
    return 10 + body + ((b[5] & kFooterPresent) ? 10 : 0);
}

std::int64_t TrailingTagsSize(std::span<const std::uint8_t> tail, std::int64_t room)
{
    std::int64_t size = 0;
    std::size_t end = tail.size();
    if (EndsWithId3v1(tail, room)) {
        size += kId3v1;
        end -= kId3v1;
        // Lyrics3v2 stands only before an ID3v1 tag.
        const std::size_t lyrics = Lyrics3v2Size(tail, end);
        if (lyrics > 0 && lyrics <= end && static_cast<std::int64_t>(lyrics) <= room - size &&
            MagicAt(tail, end - lyrics, "LYRICSBEGIN")) {
            size += static_cast<std::int64_t>(lyrics);
            end -= lyrics;
        }
    }
    // An APEv2 footer: "APETAGEX", version, size of items and footer, count, flags.
    if (end >= kApeFooter && MagicAt(tail, end - kApeFooter, "APETAGEX")) {
        const std::uint8_t* footer = tail.data() + end - kApeFooter;
        constexpr std::uint32_t kHeaderPresent = 0x80000000u;
        const std::int64_t ape =
            std::int64_t{LittleEndian32(footer + 12)} + ((LittleEndian32(footer + 20) & kHeaderPresent) ? 32 : 0);
        if (ape >= static_cast<std::int64_t>(kApeFooter) && ape <= room - size)
            size += ape;
    }
    return size;
}

std::optional<MpegStream> FindMpegStream(std::span<const std::uint8_t> bytes, bool at_end)
{
    for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
        const auto header = HeaderAt(bytes, at);
        if (!header || !IsChainStart(bytes, at, *header, at_end))
            continue;
        return MpegStream{static_cast<std::int64_t>(at), *header, XingFrameCount(bytes, at, *header),
                          VbriFrameCount(bytes, at, *header)};
    }
    return std::nullopt;
}

} // namespace mci
