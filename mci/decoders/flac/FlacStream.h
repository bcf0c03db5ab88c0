#pragma once

#include <FLAC/stream_decoder.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mci/io/RangeCursor.h"
#include "mci/tags/Tags.h"

namespace mci {

// One libFLAC stream decoder over one range of a shared File. A damaged frame
// (lost sync, a bad header, a CRC mismatch) is skipped, as libFLAC does by
// itself, and decoding goes on with the next good frame. A stream without
// STREAMINFO (or without its marker and metadata at all) takes its format
// from its first frame.
class FlacStream {
public:
    // Reads the metadata, and the first frame where STREAMINFO is missing;
    // throws Error(Damaged) naming the file when that fails.
    FlacStream(std::shared_ptr<const File> file, ByteRange range);
    ~FlacStream();
    FlacStream(const FlacStream&) = delete;
    FlacStream& operator=(const FlacStream&) = delete;

    int Rate() const noexcept { return rate_; }
    int Channels() const noexcept { return channels_; }
    // The sample count STREAMINFO gives; 0 when it does not know.
    std::int64_t Total() const noexcept { return total_; }
    // Without STREAMINFO, the sample count the first frame suggests for the
    // whole range; 0 otherwise.
    std::int64_t Estimate() const noexcept { return estimate_; }
    // What its VORBIS_COMMENT block says, as read at open.
    const Tags& StreamTags() const noexcept { return tags_; }

    // Copies decoded frames (interleaved 16-bit) into out, decoding more as
    // needed; returns the frames copied, 0 at the end of the stream.
    // Allocates nothing. Throws DecodeError when libFLAC gives up.
    std::size_t Read(std::span<std::int16_t> out);
    // Goes to `frame`; false when libFLAC cannot (the decoder is then reset).
    bool Seek(std::int64_t frame);
    // What went wrong under libFLAC, which takes a file cut short for its end.
    std::optional<std::string> ReadFailure() const { return cursor_.Failure(); }
    // Whether a damaged frame was met and skipped.
    bool Skipped() const noexcept { return skipped_; }
    void Cancel() noexcept { cursor_.Cancel(); }

private:
    static FLAC__StreamDecoderReadStatus OnRead(const FLAC__StreamDecoder*, FLAC__byte* buffer, size_t* bytes,
                                                void* self);
    static FLAC__StreamDecoderSeekStatus OnSeek(const FLAC__StreamDecoder*, FLAC__uint64 offset, void* self);
    static FLAC__StreamDecoderTellStatus OnTell(const FLAC__StreamDecoder*, FLAC__uint64* offset, void* self);
    static FLAC__StreamDecoderLengthStatus OnLength(const FLAC__StreamDecoder*, FLAC__uint64* length, void* self);
    static FLAC__bool OnEof(const FLAC__StreamDecoder*, void* self);
    static FLAC__StreamDecoderWriteStatus OnWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                  const FLAC__int32* const samples[], void* self);
    static void OnMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* self);
    static void OnError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* self);

    void TakeFormatFromFirstFrame();
    void TakeTags(const FLAC__StreamMetadata_VorbisComment& block) noexcept;
    void SetFormat(int rate, int channels, int bits);

    struct DecoderDelete {
        void operator()(FLAC__StreamDecoder* decoder) const { FLAC__stream_decoder_delete(decoder); }
    };

    std::shared_ptr<const File> file_;
    RangeCursor cursor_;
    bool skipped_ = false;
    int rate_ = 0;
    int channels_ = 0;
    int bits_ = 16;
    std::int64_t total_ = 0;
    std::int64_t estimate_ = 0;
    Tags tags_;
    bool metadata_read_ = false;      // a seek to the start reads it again: the tags are kept from the first
    std::vector<std::int16_t> block_; // the latest frame, interleaved; sized for the largest at open
    std::size_t block_frames_ = 0;
    std::size_t block_used_ = 0;
    std::unique_ptr<FLAC__StreamDecoder, DecoderDelete> decoder_;
};

} // namespace mci
