#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "mci/Error.h"
#include "mci/Output.h"
#include "mci/tags/Tags.h"

namespace mci {

// A decoder that failed in the middle of a stream: a damaged file found late.
class DecodeError : public Error {
public:
    explicit DecodeError(const std::string& cause) : Error(ErrorKind::Damaged, cause) {}
};

struct Length {
    std::int64_t frames = 0;
    bool exact = false; // false: an estimate, ScanLength gives the real count
};

// One open audio stream, decoded to the PCM Format it reports.
//
// Threading: Read and Seek run on the playback thread; ScanLength on the scan
// thread at the same time, so it shares no decoder state with them: it reads
// only what was fixed at open and decodes through a library handle and cursor
// of its own. Cancel comes from the owner's thread, while a Read or Seek may
// be running. The rest is asked on the owner's thread at open, before either
// thread starts.
class Decoder {
public:
    virtual ~Decoder() = default;

    virtual Format PcmFormat() const = 0;
    virtual Length StreamLength() const = 0;
    // The tags the stream itself carries, read at open; tags outside it are the file's.
    virtual Tags StreamTags() const { return {}; }
    // Fills out with whole frames; returns the number of frames, 0 at the end.
    // Throws DecodeError when the stream cannot be decoded further.
    virtual std::size_t Read(std::span<std::int16_t> out) = 0;
    // Continues decoding at frame (0 is the first audible frame). Throws DecodeError.
    virtual void Seek(std::int64_t frame) = 0;
    // Counts the frames of the whole stream without disturbing Read. Gives up
    // early, returning nothing, once stop is requested or the count cannot be had.
    virtual std::optional<std::int64_t> ScanLength(std::stop_token stop) const = 0;
    // Makes a Read or Seek in progress give up soon.
    virtual void Cancel() noexcept = 0;
};

} // namespace mci
