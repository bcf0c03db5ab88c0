#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <stop_token>

#include "mci/Output.h"

namespace mci {

// A decoder that failed in the middle of a stream; the message names the file.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Length {
    std::int64_t frames = 0;
    bool exact = false; // false: an estimate, ScanLength gives the real count
};

// One open audio stream, decoded to the PCM Format it reports. Read and Seek
// run on the playback thread; ScanLength may run on another thread at the same
// time, so it shares no decoder state with them: it reads only what was fixed
// at open and decodes through a library handle and cursor of its own.
class Decoder {
public:
    virtual ~Decoder() = default;

    virtual Format PcmFormat() const = 0;
    virtual Length StreamLength() const = 0;
    // Fills out with whole frames; returns the number of frames, 0 at the end.
    // Throws DecodeError when the stream cannot be decoded further.
    virtual std::size_t Read(std::span<std::int16_t> out) = 0;
    // Continues decoding at frame (0 is the first audible frame). Throws DecodeError.
    virtual void Seek(std::int64_t frame) = 0;
    // Counts the frames of the whole stream without disturbing Read. Gives up
    // early, returning nothing, once stop is requested or the count cannot be had.
    virtual std::optional<std::int64_t> ScanLength(std::stop_token stop) const = 0;
    // Makes a Read or Seek in progress on another thread give up soon.
    virtual void Cancel() noexcept = 0;
};

} // namespace mci
