#pragma once

#include <memory>
#include <optional>
#include <string>

#include "mci/decoders/Decoder.h"
#include "mci/decoders/flac/FlacStream.h"

namespace mci {

// FLAC through libFLAC, which skips a damaged frame and goes on with the next
// good one, as the reference decoders do. When frames were lost (one that
// does not decode or fails its CRC, bytes skipped to find the next, or the
// file cut short of the sample count STREAMINFO gives, which flac -d also
// holds it to), playing on to the end ends with a DecodeError saying so.
//
// Threading: as every Decoder's. What STREAMINFO says is kept at open: a seek
// to the start reads the metadata again, on the playback thread, while the
// scan thread may be reading the total through its own decoder.
class FlacDecoder final : public Decoder {
public:
    FlacDecoder(std::shared_ptr<const File> file, ByteRange audio);

    Format PcmFormat() const override { return format_; }
    Length StreamLength() const override;
    Tags StreamTags() const override { return stream_.StreamTags(); }
    std::size_t Read(std::span<std::int16_t> out) override;
    void Seek(std::int64_t frame) override;
    std::optional<std::int64_t> ScanLength(std::stop_token stop) const override;
    void Cancel() noexcept override { stream_.Cancel(); }

private:
    std::shared_ptr<const File> file_;
    ByteRange audio_;
    FlacStream stream_;
    const Format format_;
    const std::int64_t total_;    // STREAMINFO's sample count; 0 when it leaves the length open
    const std::int64_t estimate_; // the first frame's guess where there is no STREAMINFO
    std::int64_t position_ = 0;
};

} // namespace mci
