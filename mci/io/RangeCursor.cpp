#include "mci/io/RangeCursor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "mci/Messages.h"
#include "mci/io/SystemError.h"

namespace mci {

RangeCursor::RangeCursor(std::shared_ptr<const File> file, ByteRange range) : file_(std::move(file)), range_(range) {}

ReadResult RangeCursor::Read(std::span<std::byte> out) noexcept
{
    if (cancelled()) {
        errno = ECANCELED;
        return {ReadStatus::Cancelled, 0};
    }
    const std::int64_t left = std::max<std::int64_t>(range_.size() - position_, 0);
    const std::size_t wanted = std::min(out.size(), static_cast<std::size_t>(left));
    if (wanted == 0)
        return {ReadStatus::Done, 0};
    const int errno_before = errno;
    const auto got = file_->TryReadAt(range_.begin + position_, out.first(wanted));
    if (!got) {
        read_error_ = errno;
        return {ReadStatus::Failed, 0};
    }
    errno = errno_before;
    // Short of the range's end: the file was cut or overwritten after it was opened.
    if (*got < wanted)
        shrunk_ = true;
    position_ += static_cast<std::int64_t>(*got);
    return {ReadStatus::Done, *got};
}

std::optional<std::int64_t> RangeCursor::Seek(std::int64_t offset, int whence) noexcept
{
    std::int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = position_;
    } else if (whence == SEEK_END) {
        base = range_.size();
    } else if (whence != SEEK_SET) {
        errno = EINVAL;
        return std::nullopt;
    }
    if (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) {
        errno = EOVERFLOW;
        return std::nullopt;
    }
    if (base + offset < 0) {
        errno = EINVAL;
        return std::nullopt;
    }
    position_ = base + offset;
    return position_;
}

std::optional<std::string> RangeCursor::Failure() const
{
    if (shrunk_)
        return msg::FileShrank(file_->path());
    if (read_error_ != 0)
        return msg::CannotRead(file_->path(), SystemErrorText(read_error_));
    return std::nullopt;
}

} // namespace mci
