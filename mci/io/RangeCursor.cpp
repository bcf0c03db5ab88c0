/*
 * Presents one byte range of a shared File as a seekable stream whose positions count from the
 * range's start. Small reads are served from a read-ahead buffer and large ones go straight to the
 * file, both through ReadFile. Read errors and a shrunken file are remembered, so that Failure can
 * explain them after a decoding library has stopped.
 */
#include "mci/io/RangeCursor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "mci/Messages.h"
#include "syserror/SystemError.h"

namespace mci {

RangeCursor::RangeCursor(std::shared_ptr<const File> file, ByteRange range)
    : file_(std::move(file)), range_(range), ahead_(std::make_unique_for_overwrite<std::byte[]>(kAheadBytes))
{
}

ReadResult RangeCursor::Read(std::span<std::byte> out) noexcept
{
    if (Cancelled()) {
        errno = ECANCELED;
        return {ReadStatus::Cancelled, 0};
    }
    // Seek allows positions past the end; those leave 0 bytes, not a negative count.
    const std::int64_t left = std::max<std::int64_t>(range_.Size() - position_, 0);
    const std::size_t wanted = std::min(out.size(), static_cast<std::size_t>(left));
    if (wanted == 0)
        return {ReadStatus::Done, 0};
    // A read that succeeds after an interrupted try can leave errno set, which libvorbisfile would
    // take for a read error, so the old value is put back.
    const int errno_before = errno;
    const auto got = wanted < kAheadBytes ? ReadAhead(out.first(wanted), left) : ReadFile(out.first(wanted));
    if (!got) {
        read_error_ = errno;
        return {ReadStatus::Failed, 0};
    }
    errno = errno_before;
    position_ += static_cast<std::int64_t>(*got);
    return {ReadStatus::Done, *got};
}

std::optional<std::size_t> RangeCursor::ReadFile(std::span<std::byte> out)
{
    const auto got = file_->TryReadAt(range_.begin + position_, out);
    // Short of the range's end: the file was cut or overwritten after it was opened.
    if (got && *got < out.size())
        shrunk_ = true;
    return got;
}

// Libraries read a few bytes at a time (a frame header, then its body): the
// bytes come from one read of the file ahead of them, not a system call each.
std::optional<std::size_t> RangeCursor::ReadAhead(std::span<std::byte> out, std::int64_t left)
{
    // The whole request must lie in the buffer. If it holds 1000 to 5000, 8 bytes at 4996 would
    // end at 5004, so it is refilled from 4996.
    const bool held = position_ >= ahead_at_ && position_ + static_cast<std::int64_t>(out.size()) <= ahead_end_;
    if (!held) {
        // Bounded by what is left of the range, so ReadFile coming up short means the file shrank,
        // not that the range ended.
        const auto size = static_cast<std::size_t>(std::min<std::int64_t>(left, kAheadBytes));
        const auto got = ReadFile(std::span(ahead_.get(), size));
        if (!got)
            return std::nullopt;
        ahead_at_ = position_;
        ahead_end_ = position_ + static_cast<std::int64_t>(*got);
    }
    const auto count = std::min(out.size(), static_cast<std::size_t>(ahead_end_ - position_));
    std::copy_n(ahead_.get() + (position_ - ahead_at_), count, out.data());
    return count;
}

std::optional<std::int64_t> RangeCursor::Seek(std::int64_t offset, int whence) noexcept
{
    std::int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = position_;
    } else if (whence == SEEK_END) {
        base = range_.Size();
    } else if (whence != SEEK_SET) {
        errno = EINVAL;
        return std::nullopt;
    }
    // Tested before adding, since signed overflow is undefined.
    if (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) {
        errno = EOVERFLOW;
        return std::nullopt;
    }
    if (base + offset < 0) {
        errno = EINVAL;
        return std::nullopt;
    }
    // SEEK_END with -128 in a range of 5000 bytes lands on 4872.
    position_ = base + offset;
    return position_;
}

std::optional<std::string> RangeCursor::Failure() const
{
    if (shrunk_)
        return msg::FileShrank();
    if (read_error_ != 0)
        return msg::CannotRead(SystemErrorText(read_error_));
    return std::nullopt;
}

} // namespace mci
