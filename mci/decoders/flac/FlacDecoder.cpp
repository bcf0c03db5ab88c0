#include "mci/decoders/flac/FlacDecoder.h"

#include <span>

#include "mci/Messages.h"
#include "mci/decoders/CountFrames.h"

namespace mci {

FlacDecoder::FlacDecoder(std::shared_ptr<const File> file, ByteRange audio)
    : file_(file),
      audio_(audio),
      stream_(std::move(file), audio),
      format_{stream_.Rate(), stream_.Channels()},
      total_(stream_.Total()),
      estimate_(stream_.Estimate())
{
}

Length FlacDecoder::StreamLength() const { return {total_ > 0 ? total_ : estimate_, total_ > 0}; }

std::size_t FlacDecoder::Read(std::span<std::int16_t> out)
{
    const std::size_t got = stream_.Read(out);
    position_ += static_cast<std::int64_t>(got);
    if (got > 0)
        return got;
    if (const auto failure = stream_.ReadFailure())
        throw DecodeError(*failure);
    if (stream_.Skipped() || position_ < total_)
        throw DecodeError(msg::AudioPartlyLost());
    return 0;
}

void FlacDecoder::Seek(std::int64_t frame)
{
    if (!stream_.Seek(frame))
        throw DecodeError(msg::AudioCannotSeek("the FLAC decoder cannot find that place"));
    position_ = frame;
}

// Only a stream whose header leaves the length open is counted, on a stream of its own.
std::optional<std::int64_t> FlacDecoder::ScanLength(std::stop_token stop) const
{
    if (total_ > 0)
        return total_;
    FlacStream scan(file_, audio_);
    return CountFrames(
        scan.Channels(), stop, [&scan](std::span<std::int16_t> block) { return scan.Read(block); },
        [&scan] { return scan.ReadFailure().has_value(); });
}

} // namespace mci
