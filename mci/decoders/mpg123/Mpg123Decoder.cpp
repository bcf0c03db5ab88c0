#include "mci/decoders/mpg123/Mpg123Decoder.h"

#include <algorithm>
#include <cstdio>

#include "mci/Error.h"
#include "mci/Messages.h"

namespace mci {
namespace {

// The smallest MPEG audio frame (layer III, MPEG-2 at 24 kHz, 8 kbit/s). No
// stream holds more frames than its bytes divided by this.
constexpr std::int64_t kSmallestFrameBytes = 24;
// The most samples per channel in an MPEG frame, and the lowest MPEG rate.
constexpr std::int64_t kMostSamplesPerFrame = 1152;
constexpr std::int64_t kLowestRate = 8000;

std::int64_t MostMpegFrames(ByteRange audio) { return audio.Size() / kSmallestFrameBytes + 1; }

// The most PCM frames at `rate` the audio can decode to: frames of another rate
// later in the stream are resampled to it, at most rate / 8 kHz times up.
std::int64_t MostPcmFrames(ByteRange audio, long rate)
{
    const std::int64_t upsampling = (rate + kLowestRate - 1) / kLowestRate;
    return MostMpegFrames(audio) * kMostSamplesPerFrame * upsampling;
}

// A count the bytes cannot hold is a lie; believed, it would make the length
// hours long and a seek into it count through all those frames.
bool Believable(std::optional<std::int64_t> header_frames, ByteRange audio)
{
    return header_frames && *header_frames <= MostMpegFrames(audio);
}

// The MPEG frames libmpg123 decodes from a whole stream, by its own count. A
// Xing/Info frame holds no audio and counts the frames after it. A VBRI frame
// is decoded as audio and is taken to be in its count: if an encoder left it
// out, a stream one frame short goes unreported, where the other guess
// would report every intact stream of such an encoder.
std::optional<std::int64_t> WholeFrames(std::optional<std::int64_t> header_frames,
                                        std::optional<std::int64_t> vbri_frames, ByteRange audio)
{
    if (Believable(header_frames, audio))
        return header_frames;
    if (Believable(vbri_frames, audio))
        return vbri_frames;
    return std::nullopt;
}

} // namespace

Mpg123Decoder::Mpg123Decoder(std::shared_ptr<const File> file, ByteRange audio,
                             std::optional<std::int64_t> header_frames, std::optional<std::int64_t> vbri_frames)
    : file_(std::move(file)),
      audio_(audio),
      cursor_(file_, audio_),
      handle_(Believable(header_frames, audio_)),
      whole_frames_(WholeFrames(header_frames, vbri_frames, audio_))
{
    handle_.Open(cursor_);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_.Raw(), &rate, &channels, &encoding) != MPG123_OK) {
        throw Error(ErrorKind::Damaged, msg::NoMpegFrame());
    }
    handle_.FixFormat(rate, channels);
    format_ = {static_cast<int>(rate), channels};
    most_frames_ = MostPcmFrames(audio_, rate);
    const off_t frames = mpg123_length(handle_.Raw());
    length_ = {frames > 0 ? static_cast<std::int64_t>(frames) : 0, Believable(header_frames, audio_)};
}

std::size_t Mpg123Decoder::Read(std::span<std::int16_t> out)
{
    const auto channels = static_cast<std::size_t>(format_.channels);
    const std::size_t wanted = out.size() / channels;
    std::size_t got = 0;
    while (got < wanted) {
        if (pending_.empty()) {
            if (!DecodeFrame())
                break;
            continue;
        }
        const std::size_t n = std::min(wanted - got, pending_.size() / channels);
        std::copy_n(pending_.data(), n * channels, out.data() + got * channels);
        pending_ = pending_.subspan(n * channels);
        got += n;
    }
    if (got == 0 && lost_)
        throw DecodeError(msg::AudioPartlyLost());
    return got;
}

// One frame at a time, so that each frame's place in the stream is seen.
// Its samples stay in libmpg123's buffer until the next decode or seek.
bool Mpg123Decoder::DecodeFrame()
{
    for (;;) {
        unsigned char* audio = nullptr;
        std::size_t bytes = 0;
        const int result = mpg123_decode_frame(handle_.Raw(), nullptr, &audio, &bytes);
        if (result == MPG123_OK) {
            TrackFrame();
            pending_ = {reinterpret_cast<const std::int16_t*>(audio), bytes / sizeof(std::int16_t)};
            return true;
        }
        // libmpg123 takes a file cut short, or a read that failed, for its end.
        if (const auto failure = cursor_.Failure())
            throw DecodeError(*failure);
        if (result == MPG123_DONE) {
            TrackTheEnd();
            return false;
        }
        // A new format notice (the output stays fixed) delivers no samples: decode on.
        if (result != MPG123_NEW_FORMAT)
            throw DecodeError(msg::Mp3CannotDecode(handle_.LastError()));
    }
}

// A frame that does not start where the one before it ended was found by a
// resync: the bytes between were damage, and the audio in them is lost.
void Mpg123Decoder::TrackFrame()
{
    mpg123_frameinfo2 info{};
    const off_t at = mpg123_framepos(handle_.Raw());
    if (at < 0 || mpg123_info2(handle_.Raw(), &info) != MPG123_OK)
        return;
    if (next_frame_at_ && at > *next_frame_at_)
        lost_ = true;
    next_frame_at_ = static_cast<std::int64_t>(at) + info.framesize;
}

// The stream ends where libmpg123 finds no whole frame more. Bytes after that
// are part of a frame cut off, or padding, or junk; only the stream's own
// count tells whether audio was there.
void Mpg123Decoder::TrackTheEnd()
{
    if (whole_frames_ && mpg123_tellframe(handle_.Raw()) < *whole_frames_)
        lost_ = true;
}

void Mpg123Decoder::Seek(std::int64_t frame)
{
    pending_ = {};
    // libmpg123 decodes frames before the target to refill its reservoir: the
    // first frame after a seek starts no chain.
    next_frame_at_.reset();
    // libmpg123 counts its way to a target frame by frame when it resamples,
    // without reading: a target past what the bytes hold would only cost time.
    const auto target = static_cast<off_t>(std::clamp<std::int64_t>(frame, 0, most_frames_));
    if (mpg123_seek(handle_.Raw(), target, SEEK_SET) < 0) {
        if (const auto failure = cursor_.Failure())
            throw DecodeError(*failure);
        throw DecodeError(msg::Mp3CannotSeek(handle_.LastError()));
    }
}

std::optional<std::int64_t> Mpg123Decoder::ScanLength(std::stop_token stop) const
{
    RangeCursor cursor(file_, audio_);
    std::stop_callback on_stop(stop, [&cursor] { cursor.Cancel(); });
    // The scan counts the frames there are; a header's count only tells it
    // where the encoder's padding at the end begins.
    Mpg123Handle scanner(true);
    scanner.Open(cursor);
    if (mpg123_scan(scanner.Raw()) != MPG123_OK || cursor.Cancelled())
        return std::nullopt;
    const off_t frames = mpg123_length(scanner.Raw());
    if (frames < 0)
        return std::nullopt;
    return static_cast<std::int64_t>(frames);
}

} // namespace mci
