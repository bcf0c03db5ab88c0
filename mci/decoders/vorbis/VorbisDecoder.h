#pragma once

#include <vorbis/vorbisfile.h>

#include <memory>
#include <optional>
#include <string>

#include "mci/decoders/Decoder.h"
#include "mci/io/RangeCursor.h"

namespace mci {

// Ogg Vorbis through libvorbisfile, which steps over a damaged page (a hole)
// and goes on, and finds the length of a file cut short from its last page,
// as the reference decoders do. A hole met while playing ends the play with
// a DecodeError saying part of the audio was lost, once the rest has played.
class VorbisDecoder final : public Decoder {
public:
    // Throws Error(Damaged) naming the file when its headers cannot be read.
    VorbisDecoder(std::shared_ptr<const File> file, ByteRange audio);
    ~VorbisDecoder() override;

    Format PcmFormat() const override { return format_; }
    Length StreamLength() const override { return {total_, true}; }
    Tags StreamTags() const override { return tags_; }
    std::size_t Read(std::span<std::int16_t> out) override;
    void Seek(std::int64_t frame) override;
    std::optional<std::int64_t> ScanLength(std::stop_token) const override { return total_; }
    void Cancel() noexcept override { cursor_.Cancel(); }

private:
    std::shared_ptr<const File> file_;
    RangeCursor cursor_;
    bool lost_ = false;
    OggVorbis_File vorbis_{};
    Format format_{};
    std::int64_t total_ = 0;
    Tags tags_;
};

} // namespace mci
