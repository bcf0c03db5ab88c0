#include "mci/decoders/sndfile/SndfileDecoder.h"

#include <algorithm>
#include <cstdio>

#include "mci/Error.h"
#include "mci/Messages.h"

namespace mci {

SndfileHandle::SndfileHandle(std::shared_ptr<const File> file, ByteRange range, Container container)
    : file_(std::move(file)), range_(range)
{
    SF_VIRTUAL_IO io{&SndfileHandle::Length, &SndfileHandle::Seek, &SndfileHandle::Read, nullptr, &SndfileHandle::Tell};
    sndfile_ = sf_open_virtual(&io, SFM_READ, &info_, this);
    if (!sndfile_) {
        throw Error(Error::Kind::Damaged,
                    msg::SoundFileCannotOpen(file_->path(), ContainerName(container), sf_strerror(nullptr)));
    }
    // Lossy and float streams overshoot full scale now and then: clip those samples rather than wrap them around.
    sf_command(sndfile_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

SndfileHandle::~SndfileHandle()
{
    if (sndfile_)
        sf_close(sndfile_);
}

sf_count_t SndfileHandle::Length(void* self) { return static_cast<SndfileHandle*>(self)->range_.size(); }

sf_count_t SndfileHandle::Seek(sf_count_t offset, int whence, void* self)
{
    auto& h = *static_cast<SndfileHandle*>(self);
    std::int64_t base = 0;
    if (whence == SEEK_CUR)
        base = h.position_;
    if (whence == SEEK_END)
        base = h.range_.size();
    h.position_ = std::max<std::int64_t>(0, base + offset);
    return h.position_;
}

sf_count_t SndfileHandle::Read(void* buffer, sf_count_t bytes, void* self)
{
    auto& h = *static_cast<SndfileHandle*>(self);
    if (h.cancelled_.load(std::memory_order_relaxed))
        return 0;
    const auto wanted = static_cast<std::size_t>(std::clamp<std::int64_t>(h.range_.size() - h.position_, 0, bytes));
    const auto got = h.file_->TryReadAt(h.range_.begin + h.position_, {static_cast<std::byte*>(buffer), wanted});
    if (!got)
        return 0;
    // Short of the range's end: the file was cut or overwritten after it was opened.
    if (*got < wanted)
        h.shrunk_ = true;
    h.position_ += static_cast<std::int64_t>(*got);
    return static_cast<sf_count_t>(*got);
}

sf_count_t SndfileHandle::Tell(void* self) { return static_cast<SndfileHandle*>(self)->position_; }

SndfileDecoder::SndfileDecoder(std::shared_ptr<const File> file, ByteRange audio, Container container)
    : path_(file->path()), handle_(std::move(file), audio, container)
{
    if (handle_.info().frames <= 0) {
        throw Error(Error::Kind::Damaged, msg::SoundFileWithoutAudio(path_, ContainerName(container)));
    }
}

Format SndfileDecoder::format() const { return {handle_.info().samplerate, handle_.info().channels}; }

Length SndfileDecoder::length() const { return {handle_.info().frames, true}; }

std::size_t SndfileDecoder::Read(std::span<std::int16_t> out)
{
    if (failure_)
        throw DecodeError(*failure_);
    const auto channels = static_cast<std::size_t>(handle_.info().channels);
    const auto wanted = static_cast<sf_count_t>(out.size() / channels);
    const sf_count_t got = sf_readf_short(handle_.get(), out.data(), wanted);
    // A read cut short by an error still hands over what it decoded; the error follows on the next read.
    if (got < wanted && handle_.shrunk()) {
        failure_ = msg::FileShrank(path_);
    } else if (got < wanted && sf_error(handle_.get()) != SF_ERR_NO_ERROR) {
        failure_ = msg::AudioCannotDecode(path_, sf_strerror(handle_.get()));
    }
    if (failure_ && got <= 0)
        throw DecodeError(*failure_);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void SndfileDecoder::Seek(std::int64_t frame)
{
    failure_.reset();
    if (sf_seek(handle_.get(), frame, SEEK_SET) < 0) {
        throw DecodeError(msg::AudioCannotSeek(path_, sf_strerror(handle_.get())));
    }
}

} // namespace mci
