#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace mci {

enum class OggCodec { Vorbis, Other };

struct OggStream {
    std::size_t first_page = 0; // offset in the searched bytes
    OggCodec codec = OggCodec::Other;
};

// The first logical stream in bytes, wherever its pages begin (after junk, or
// after a capture that starts inside a page): the first whole page whose CRC
// holds and that begins a stream, and the codec its identification header
// names. Which decoder gets the stream is decided by that header alone.
std::optional<OggStream> FindOggStream(std::span<const std::uint8_t> bytes);

} // namespace mci
