#include "mci/decoders/mpg123/Mpg123Handle.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "mci/Error.h"
#include "mci/Messages.h"

namespace mci {
namespace {

constexpr long kSeekPreframes = 32;

} // namespace

RangeReader::RangeReader(std::shared_ptr<const File> file, ByteRange range, const std::atomic<bool>& cancel)
    : file_(std::move(file)), range_(range), cancel_(cancel)
{
}

mpg123_ssize_t RangeReader::Read(void* self, void* buffer, size_t bytes)
{
    auto& r = *static_cast<RangeReader*>(self);
    if (r.cancel_.load(std::memory_order_relaxed)) {
        errno = ECANCELED;
        return -1;
    }
    const auto wanted = static_cast<std::size_t>(std::clamp<std::int64_t>(r.range_.size() - r.position_, 0, bytes));
    const auto got = r.file_->TryReadAt(r.range_.begin + r.position_, {static_cast<std::byte*>(buffer), wanted});
    if (!got)
        return -1;
    // Short of the range's end: the file was cut or overwritten after it was opened.
    if (*got < wanted) {
        r.shrunk_ = true;
        errno = EIO;
        return -1;
    }
    r.position_ += static_cast<std::int64_t>(*got);
    return static_cast<mpg123_ssize_t>(*got);
}

off_t RangeReader::Seek(void* self, off_t offset, int whence)
{
    auto& r = *static_cast<RangeReader*>(self);
    std::int64_t base = 0;
    if (whence == SEEK_CUR)
        base = r.position_;
    if (whence == SEEK_END)
        base = r.range_.size();
    const std::int64_t target = base + offset;
    if (target < 0) {
        errno = EINVAL;
        return -1;
    }
    r.position_ = target;
    return static_cast<off_t>(target);
}

Mpg123Handle::Mpg123Handle(const std::string& path, bool trust_length_header)
    : path_(path), handle_(mpg123_new(nullptr, nullptr))
{
    if (!handle_)
        throw Error(Error::Kind::Other, msg::Mp3DecoderNotStarted(path));
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    if (!trust_length_header)
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_IGNORE_STREAMLENGTH, 0.0);
    // Damage in the middle of a file can be longer than the default resync window.
    mpg123_param(handle_, MPG123_RESYNC_LIMIT, -1, 0.0);
    // After a seek, low-bitrate VBR frames need more frames before them to
    // refill the bit reservoir than the default gives; with fewer, the first
    // tenth of a second after a seek decodes wrong.
    mpg123_param(handle_, MPG123_PREFRAMES, kSeekPreframes, 0.0);
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
}

Mpg123Handle::~Mpg123Handle() { mpg123_delete(handle_); }

void Mpg123Handle::Open(RangeReader& reader)
{
    if (mpg123_replace_reader_handle(handle_, &RangeReader::Read, &RangeReader::Seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle_, &reader) != MPG123_OK) {
        throw Error(Error::Kind::Damaged, msg::Mp3CannotOpen(path_, LastError()));
    }
}

void Mpg123Handle::FixFormat(long rate, int channels)
{
    mpg123_format_none(handle_);
    mpg123_format(handle_, rate, channels, MPG123_ENC_SIGNED_16);
}

std::string Mpg123Handle::LastError() const { return mpg123_strerror(handle_); }

} // namespace mci
