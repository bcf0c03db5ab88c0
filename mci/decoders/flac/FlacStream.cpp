#include "mci/decoders/flac/FlacStream.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/decoders/Decoder.h"
#include "mci/tags/VorbisComments.h"

namespace mci {
namespace {

FlacStream& Self(void* self) { return *static_cast<FlacStream*>(self); }

// Brings a sample of any depth to 16 bits by shifting, without rounding or dither. A 24-bit
// 0x123456 becomes 0x1234 (shifted right by 8), and an 8-bit 0x12 becomes 0x1200 (shifted left by
// 8).
std::int16_t To16(FLAC__int32 sample, int bits)
{
    return static_cast<std::int16_t>(bits >= 16 ? sample >> (bits - 16) : sample << (16 - bits));
}

} // namespace

FlacStream::FlacStream(std::shared_ptr<const File> file, ByteRange range)
    : file_(std::move(file)), cursor_(file_, range), decoder_(FLAC__stream_decoder_new())
{
    if (!decoder_)
        throw std::bad_alloc();
    FLAC__stream_decoder_set_metadata_respond(decoder_.get(), FLAC__METADATA_TYPE_VORBIS_COMMENT);
    const auto status = FLAC__stream_decoder_init_stream(decoder_.get(), &OnRead, &OnSeek, &OnTell, &OnLength, &OnEof,
                                                         &OnWrite, &OnMetadata, &OnError, this);
    if (status != FLAC__STREAM_DECODER_INIT_STATUS_OK ||
        !FLAC__stream_decoder_process_until_end_of_metadata(decoder_.get())) {
        throw Error(ErrorKind::Damaged, msg::SoundFileCannotOpen("FLAC", "its stream information cannot be read"));
    }
    metadata_read_ = true;
    if (channels_ == 0)
        TakeFormatFromFirstFrame();
    if (rate_ <= 0)
        throw Error(ErrorKind::Damaged,
                    msg::SoundFileCannotOpen("FLAC", "its stream information gives no sample rate"));
}

// Without STREAMINFO the first frame's header tells the format; its samples
// are kept for the first Read.
void FlacStream::TakeFormatFromFirstFrame()
{
    FLAC__uint64 metadata_end = 0;
    FLAC__stream_decoder_get_decode_position(decoder_.get(), &metadata_end);
    while (block_frames_ == 0 && FLAC__stream_decoder_get_state(decoder_.get()) != FLAC__STREAM_DECODER_END_OF_STREAM &&
           FLAC__stream_decoder_process_single(decoder_.get())) {
    }
    FLAC__uint64 frame_end = 0;
    if (block_frames_ == 0 || !FLAC__stream_decoder_get_decode_position(decoder_.get(), &frame_end))
        throw Error(ErrorKind::Damaged, msg::SoundFileWithoutAudio("FLAC"));
    const auto frame_bytes = std::max<std::int64_t>(1, static_cast<std::int64_t>(frame_end - metadata_end));
    estimate_ = cursor_.Size() / frame_bytes * static_cast<std::int64_t>(block_frames_);
}

FlacStream::~FlacStream() = default;

std::size_t FlacStream::Read(std::span<std::int16_t> out)
{
    const auto channels = static_cast<std::size_t>(channels_);
    const std::size_t wanted = out.size() / channels;
    std::size_t got = 0;
    while (got < wanted) {
        if (block_used_ == block_frames_) {
            block_used_ = block_frames_ = 0;
            if (cursor_.Cancelled() ||
                FLAC__stream_decoder_get_state(decoder_.get()) == FLAC__STREAM_DECODER_END_OF_STREAM)
                break;
            if (!FLAC__stream_decoder_process_single(decoder_.get()) && !cursor_.Cancelled())
                throw DecodeError(ReadFailure().value_or(msg::AudioCannotDecode("the FLAC decoder gave up")));
            continue;
        }
        const std::size_t n = std::min(wanted - got, block_frames_ - block_used_);
        std::copy_n(block_.data() + block_used_ * channels, n * channels, out.data() + got * channels);
        block_used_ += n;
        got += n;
    }
    return got;
}

// The start is reached by rewinding, which needs no search through frames that may be damaged.
bool FlacStream::Seek(std::int64_t frame)
{
    // This must come before the seek, not after: seek_absolute itself delivers the target frame
    // through OnWrite, and clearing afterwards would drop the first samples.
    block_used_ = block_frames_ = 0;
    // Reading the metadata again calls OnMetadata and so SetFormat, which zeroes block_; nothing
    // in it is pending by now.
    if (frame == 0)
        return FLAC__stream_decoder_reset(decoder_.get()) &&
               FLAC__stream_decoder_process_until_end_of_metadata(decoder_.get());
    if (FLAC__stream_decoder_seek_absolute(decoder_.get(), static_cast<FLAC__uint64>(frame)))
        return true;
    // After a failed seek libFLAC stays in its seek-error state and decodes nothing more until it
    // is flushed.
    FLAC__stream_decoder_flush(decoder_.get());
    return false;
}

// libFLAC stops at once on ABORT; END_OF_STREAM is for a read that finds nothing left.
FLAC__StreamDecoderReadStatus FlacStream::OnRead(const FLAC__StreamDecoder*, FLAC__byte* buffer, size_t* bytes,
                                                 void* self)
{
    const ReadResult result = Self(self).cursor_.Read({reinterpret_cast<std::byte*>(buffer), *bytes});
    *bytes = result.bytes;
    if (result.status != ReadStatus::Done)
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    return result.bytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                             : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

// An offset past what a signed 64-bit position holds turns negative, and the cursor refuses it.
FLAC__StreamDecoderSeekStatus FlacStream::OnSeek(const FLAC__StreamDecoder*, FLAC__uint64 offset, void* self)
{
    return Self(self).cursor_.Seek(static_cast<std::int64_t>(offset), SEEK_SET)
               ? FLAC__STREAM_DECODER_SEEK_STATUS_OK
               : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
}

FLAC__StreamDecoderTellStatus FlacStream::OnTell(const FLAC__StreamDecoder*, FLAC__uint64* offset, void* self)
{
    *offset = static_cast<FLAC__uint64>(Self(self).cursor_.Tell());
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus FlacStream::OnLength(const FLAC__StreamDecoder*, FLAC__uint64* length, void* self)
{
    *length = static_cast<FLAC__uint64>(Self(self).cursor_.Size());
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

FLAC__bool FlacStream::OnEof(const FLAC__StreamDecoder*, void* self) { return Self(self).cursor_.AtEnd(); }

// The kind of error is not kept: libFLAC finds the next good frame by itself, and the caller only
// needs to know that something was lost.
void FlacStream::OnError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* self)
{
    Self(self).skipped_ = true;
}

// A frame with other channels than the stream's cannot be played in its
// format: damage, dropped. Its block size may be any FLAC allows, whatever
// STREAMINFO says.
FLAC__StreamDecoderWriteStatus FlacStream::OnWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                   const FLAC__int32* const samples[], void* self)
{
    auto& s = Self(self);
    // Reached only without STREAMINFO. It has to run before the checks below, which need the
    // channel count and a sized block_.
    if (s.channels_ == 0)
        s.SetFormat(static_cast<int>(frame->header.sample_rate), static_cast<int>(frame->header.channels),
                    static_cast<int>(frame->header.bits_per_sample));
    const auto channels = static_cast<std::size_t>(s.channels_);
    const std::size_t frames = frame->header.blocksize;
    if (frame->header.channels != channels || frames * channels > s.block_.size()) {
        // CONTINUE rather than ABORT, so that one unsuitable frame costs only its own samples;
        // block_frames_ stays as it was and Read decodes on.
        s.skipped_ = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }
    const int bits = frame->header.bits_per_sample ? static_cast<int>(frame->header.bits_per_sample) : s.bits_;
    // libFLAC gives one array per channel, while block_ is interleaved: in stereo, frame 3 of
    // channel 1 lands at 3 * 2 + 1 = 7.
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < channels; ++c)
            s.block_[i * channels + c] = To16(samples[c][i], bits);
    s.block_frames_ = frames;
    s.block_used_ = 0;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

// STREAMINFO's block and frame sizes are only hints; its format and sample
// count are what the stream promises.
void FlacStream::OnMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* self)
{
    auto& s = Self(self);
    if (metadata->type == FLAC__METADATA_TYPE_VORBIS_COMMENT && !s.metadata_read_)
        s.TakeTags(metadata->data.vorbis_comment);
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;
    const auto& info = metadata->data.stream_info;
    s.SetFormat(static_cast<int>(info.sample_rate), static_cast<int>(info.channels),
                static_cast<int>(info.bits_per_sample));
    s.total_ = static_cast<std::int64_t>(info.total_samples);
}

// Runs inside libFLAC: a file whose tags cannot be held in memory plays without them.
void FlacStream::TakeTags(const FLAC__StreamMetadata_VorbisComment& block) noexcept
{
    try {
        std::vector<std::string_view> comments;
        for (FLAC__uint32 i = 0; i < block.num_comments; ++i)
            comments.emplace_back(reinterpret_cast<const char*>(block.comments[i].entry), block.comments[i].length);
        tags_ = FromVorbisComments(comments);
    } catch (const std::bad_alloc&) {
        tags_ = {};
    }
}

// Sized once, for the largest frame FLAC allows, so that no Read allocates.
void FlacStream::SetFormat(int rate, int channels, int bits)
{
    // Counted in samples per channel, so stereo takes 131072 entries. OnWrite checks each frame
    // against this size before it writes.
    constexpr std::size_t kLargestBlock = 65536;
    rate_ = rate;
    channels_ = channels;
    bits_ = bits;
    block_.assign(kLargestBlock * static_cast<std::size_t>(channels), 0);
}

} // namespace mci
