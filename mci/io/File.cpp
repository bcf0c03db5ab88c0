#include "mci/io/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "syserror/SystemError.h"

namespace mci {
namespace {

[[noreturn]] void ThrowOpenError(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR: throw Error(ErrorKind::FileMissing, msg::FileMissing());
    case EACCES:
    case EPERM: throw Error(ErrorKind::NoPermission, msg::NoPermission());
    case EISDIR: throw Error(ErrorKind::IsDirectory, msg::IsDirectory());
    default: throw Error(ErrorKind::Other, msg::CannotOpen(SystemErrorText(err)));
    }
}

} // namespace

File File::OpenForReading(const std::string& path)
{
    if (path.empty())
        throw Error(ErrorKind::FileMissing, msg::NoFileName());
    // Non-blocking, so that a named pipe cannot hang the caller; such names are refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        ThrowOpenError(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        ThrowOpenError(err);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        ThrowOpenError(EISDIR);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Error(ErrorKind::NotAudio, msg::NotRegularFile());
    }
    return File(fd, path, st.st_size);
}

File::File(int fd, std::string path, std::int64_t size) : fd_(fd), path_(std::move(path)), size_(size) {}

File::File(File&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)), size_(other.size_)
{
    // Leaves the moved-from File without a descriptor, so that its destructor does not close the
    // one now owned here.
    other.fd_ = -1;
}

File::~File()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// pread may return less than asked, so this loops until out is full or the file ends. With 1000
// bytes left and 4096 wanted, the first call gives 1000, the next 0, and the result is 1000. An
// error midway discards the count so far.
std::optional<std::size_t> File::TryReadAt(std::int64_t offset, std::span<std::byte> out) const noexcept
{
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got =
            ::pread(fd_, out.data() + done, out.size() - done, offset + static_cast<std::int64_t>(done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::size_t File::ReadAt(std::int64_t offset, std::span<std::byte> out) const
{
    if (const auto got = TryReadAt(offset, out))
        return *got;
    throw Error(ErrorKind::Other, msg::CannotRead(SystemErrorText(errno)));
}

} // namespace mci
