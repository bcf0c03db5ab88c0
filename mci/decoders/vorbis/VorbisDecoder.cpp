#include "mci/decoders/vorbis/VorbisDecoder.h"

#include <algorithm>
#include <cstdio>

#include "mci/Error.h"
#include "mci/Messages.h"

namespace mci {
namespace {

VorbisDecoder& Self(void* self) { return *static_cast<VorbisDecoder*>(self); }

} // namespace

VorbisDecoder::VorbisDecoder(std::shared_ptr<const File> file, ByteRange audio) : file_(std::move(file)), range_(audio)
{
    const ov_callbacks callbacks{&OnRead, &OnSeek, nullptr, &OnTell};
    if (ov_open_callbacks(this, &vorbis_, nullptr, 0, callbacks) != 0) {
        throw Error(Error::Kind::Damaged,
                    msg::SoundFileCannotOpen(file_->path(), "Ogg", "its Vorbis headers cannot be read"));
    }
    const vorbis_info* info = ov_info(&vorbis_, -1);
    format_ = {static_cast<int>(info->rate), info->channels};
    const ogg_int64_t total = ov_pcm_total(&vorbis_, -1);
    total_ = total > 0 ? total : 0;
}

VorbisDecoder::~VorbisDecoder() { ov_clear(&vorbis_); }

std::size_t VorbisDecoder::Read(std::span<std::int16_t> out)
{
    const auto channels = static_cast<std::size_t>(format_.channels);
    const std::size_t wanted = out.size() / channels;
    std::size_t got = 0;
    while (got < wanted && !cancelled_) {
        int section = 0;
        const auto bytes = static_cast<int>(std::min<std::size_t>((wanted - got) * channels * 2, 1 << 20));
        const long n =
            ov_read(&vorbis_, reinterpret_cast<char*>(out.data() + got * channels), bytes, 0, 2, 1, &section);
        if (n == OV_HOLE) {
            lost_ = true;
            continue;
        }
        if (n < 0)
            throw DecodeError(msg::AudioCannotDecode(file_->path(), "the Vorbis stream is damaged"));
        if (n == 0)
            break;
        const vorbis_info* info = ov_info(&vorbis_, section);
        if (info->channels != format_.channels || info->rate != format_.rate)
            throw DecodeError(msg::AudioCannotDecode(file_->path(), "a later part of the Ogg file changes its format"));
        got += static_cast<std::size_t>(n) / (2 * channels);
    }
    if (got > 0 || cancelled_)
        return got;
    if (shrunk_)
        throw DecodeError(msg::FileShrank(file_->path()));
    if (lost_)
        throw DecodeError(msg::AudioPartlyLost(file_->path()));
    return 0;
}

void VorbisDecoder::Seek(std::int64_t frame)
{
    if (ov_pcm_seek(&vorbis_, frame) != 0)
        throw DecodeError(msg::AudioCannotSeek(file_->path(), "the Vorbis decoder cannot find that place"));
}

size_t VorbisDecoder::OnRead(void* buffer, size_t size, size_t count, void* self)
{
    auto& s = Self(self);
    if (s.cancelled_)
        return 0;
    const auto wanted = static_cast<std::size_t>(
        std::clamp<std::int64_t>(s.range_.size() - s.offset_, 0, static_cast<std::int64_t>(size * count)));
    const auto got = s.file_->TryReadAt(s.range_.begin + s.offset_, {static_cast<std::byte*>(buffer), wanted});
    if (!got)
        return 0;
    if (*got < wanted)
        s.shrunk_ = true;
    s.offset_ += static_cast<std::int64_t>(*got);
    return size ? *got / size : 0;
}

int VorbisDecoder::OnSeek(void* self, ogg_int64_t offset, int whence)
{
    auto& s = Self(self);
    std::int64_t base = 0;
    if (whence == SEEK_CUR)
        base = s.offset_;
    if (whence == SEEK_END)
        base = s.range_.size();
    const std::int64_t target = base + offset;
    if (target < 0 || target > s.range_.size())
        return -1;
    s.offset_ = target;
    return 0;
}

long VorbisDecoder::OnTell(void* self) { return static_cast<long>(Self(self).offset_); }

} // namespace mci
