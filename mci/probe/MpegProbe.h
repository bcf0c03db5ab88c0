#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "mci/probe/MpegHeader.h"

namespace mci {

// Size in bytes of the ID3v2 tag at the start of bytes (header, body and
// footer), or 0 when bytes do not start with a well-formed ID3v2 header.
std::int64_t Id3v2TagSize(std::span<const std::uint8_t> bytes);

// Bytes at the end of a file taken by an ID3v1 tag, a Lyrics3v2 tag before
// it and an APEv2 tag before those, given the file's last bytes (tail) and
// the number of bytes before the tags could start (room).
std::int64_t TrailingTagsSize(std::span<const std::uint8_t> tail, std::int64_t room);
// How many of the last bytes TrailingTagsSize needs: at first
// kTrailingTagProbeBytes; more once those show a Lyrics3v2 tag, whose size
// its footer gives.
inline constexpr std::size_t kTrailingTagProbeBytes = 128 + 32;
std::size_t TrailingTagBytesWanted(std::span<const std::uint8_t> tail);

struct MpegStream {
    std::int64_t first_frame = 0; // offset in the searched bytes
    MpegHeader header;
    // The frame count of a Xing/Info header, as the header claims it: the
    // frames after the first, which holds the header and no audio.
    std::optional<std::int64_t> header_frames;
    // The frame count of a VBRI header, as it claims it. libmpg123 reads no
    // VBRI header and decodes its frame as audio.
    std::optional<std::int64_t> vbri_frames;
};

// Finds where MPEG audio starts in bytes: the first frame header followed by
// more headers of the same stream, each where the one before it says, so that
// stray sync bytes in junk or random data are not taken for audio. A chain
// may be shorter only when it ends exactly where bytes end and at_end says
// that is the end of the audio.
std::optional<MpegStream> FindMpegStream(std::span<const std::uint8_t> bytes, bool at_end);

} // namespace mci
