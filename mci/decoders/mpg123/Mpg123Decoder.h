#pragma once

#include <memory>
#include <optional>
#include <span>

#include "mci/decoders/Decoder.h"
#include "mci/decoders/mpg123/Mpg123Handle.h"

namespace mci {

// MPEG audio through libmpg123: gapless (encoder delay and padding removed
// when a LAME header gives them), the exact length from a Xing/Info header
// whose count the file can hold, resync over damaged frames. Seeks are bounded
// by what the file's bytes can hold, whatever a header claims. When frames
// were lost (a resync over damage, or fewer frames than the stream's own
// frame count gives), playing on to the end ends with a DecodeError saying
// so. Whatever follows the last whole frame (padding, part of a frame) is no
// loss unless that count says frames are missing: libmpg123 plays none of it.
class Mpg123Decoder final : public Decoder {
public:
    // audio is the part of file between the leading and trailing tags;
    // header_frames and vbri_frames are the frame counts a Xing/Info or a
    // VBRI header claims, if any. Throws Error(Damaged) when no frame can be decoded.
    Mpg123Decoder(std::shared_ptr<const File> file, ByteRange audio, std::optional<std::int64_t> header_frames,
                  std::optional<std::int64_t> vbri_frames);

    Format PcmFormat() const override { return format_; }
    Length StreamLength() const override { return length_; }
    std::size_t Read(std::span<std::int16_t> out) override;
    void Seek(std::int64_t frame) override;
    std::optional<std::int64_t> ScanLength(std::stop_token stop) const override;
    void Cancel() noexcept override { cursor_.Cancel(); }

private:
    bool DecodeFrame();
    void TrackFrame();
    void TrackTheEnd();

    std::shared_ptr<const File> file_;
    ByteRange audio_;
    RangeCursor cursor_;
    Mpg123Handle handle_;
    Format format_;
    Length length_;
    std::int64_t most_frames_ = 0;              // the most PCM frames the audio bytes can decode to
    std::optional<std::int64_t> whole_frames_;  // the MPEG frames libmpg123 decodes if none is missing
    std::span<const std::int16_t> pending_;     // the latest frame's samples not yet read, in libmpg123's buffer
    std::optional<std::int64_t> next_frame_at_; // where the next frame starts if none is lost
    bool lost_ = false;
};

} // namespace mci
