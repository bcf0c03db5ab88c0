#include "mci/decoders/vorbis/VorbisDecoder.h"

#include <algorithm>
#include <cstdio>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/tags/VorbisComments.h"

namespace mci {
namespace {

RangeCursor& Cursor(void* cursor) { return *static_cast<RangeCursor*>(cursor); }

// libvorbisfile takes 0 items with errno set for a read error, which it stops
// on at once, and 0 with errno clear for the end of the file.
size_t ReadCursor(void* buffer, size_t size, size_t count, void* cursor)
{
    const ReadResult result = Cursor(cursor).Read({static_cast<std::byte*>(buffer), size * count});
    // Counts whole items, as fread does: 10 bytes of 4-byte items give 2. A size of 0 must not
    // reach the division.
    return size ? result.bytes / size : 0;
}

// It wants 0 for a seek done and -1 for one refused.
int SeekCursor(void* cursor, ogg_int64_t offset, int whence) { return Cursor(cursor).Seek(offset, whence) ? 0 : -1; }

long TellCursor(void* cursor) { return static_cast<long>(Cursor(cursor).Tell()); }

Tags CommentTags(const vorbis_comment* comment)
{
    if (!comment)
        return {};
    std::vector<std::string_view> comments;
    for (int i = 0; i < comment->comments; ++i)
        comments.emplace_back(comment->user_comments[i], static_cast<std::size_t>(comment->comment_lengths[i]));
    return FromVorbisComments(comments);
}

} // namespace

VorbisDecoder::VorbisDecoder(std::shared_ptr<const File> file, ByteRange audio)
    : file_(std::move(file)), cursor_(file_, audio)
{
    const ov_callbacks callbacks{&ReadCursor, &SeekCursor, nullptr, &TellCursor};
    if (ov_open_callbacks(&cursor_, &vorbis_, nullptr, 0, callbacks) != 0) {
        throw Error(ErrorKind::Damaged, msg::SoundFileCannotOpen("Ogg", "its Vorbis headers cannot be read"));
    }
    const vorbis_info* info = ov_info(&vorbis_, -1);
    format_ = {static_cast<int>(info->rate), info->channels};
    const ogg_int64_t total = ov_pcm_total(&vorbis_, -1);
    total_ = total > 0 ? total : 0;
    tags_ = CommentTags(ov_comment(&vorbis_, -1));
}

VorbisDecoder::~VorbisDecoder() { ov_clear(&vorbis_); }

std::size_t VorbisDecoder::Read(std::span<std::int16_t> out)
{
    const auto channels = static_cast<std::size_t>(format_.channels);
    const std::size_t wanted = out.size() / channels;
    std::size_t got = 0;
    while (got < wanted && !cursor_.Cancelled()) {
        int section = 0;
        const auto bytes = static_cast<int>(std::min<std::size_t>((wanted - got) * channels * 2, 1 << 20));
        const long n =
            ov_read(&vorbis_, reinterpret_cast<char*>(out.data() + got * channels), bytes, 0, 2, 1, &section);
        if (n == OV_HOLE) {
            lost_ = true;
            continue;
        }
        if (n == 0 || (n < 0 && cursor_.Cancelled()))
            break;
        if (n < 0)
            throw DecodeError(cursor_.Failure().value_or(msg::AudioCannotDecode("the Vorbis stream is damaged")));
        const vorbis_info* info = ov_info(&vorbis_, section);
        if (info->channels != format_.channels || info->rate != format_.rate)
            throw DecodeError(msg::AudioCannotDecode("a later part of the Ogg file changes its format"));
        got += static_cast<std::size_t>(n) / (2 * channels);
    }
    if (got > 0 || cursor_.Cancelled())
        return got;
    if (const auto failure = cursor_.Failure())
        throw DecodeError(*failure);
    if (lost_)
        throw DecodeError(msg::AudioPartlyLost());
    return 0;
}

void VorbisDecoder::Seek(std::int64_t frame)
{
    if (ov_pcm_seek(&vorbis_, frame) != 0)
        throw DecodeError(msg::AudioCannotSeek("the Vorbis decoder cannot find that place"));
}

} // namespace mci
