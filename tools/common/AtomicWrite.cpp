#include "tools/common/AtomicWrite.h"

#include "syserror/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tool {
namespace {

[[noreturn]] void CannotWrite(const std::string& path, int error)
{
    throw std::runtime_error("cannot write " + path + ": " + SystemErrorText(error));
}

// The mode any new file gets, where mkstemp makes its file private to the
// user. The umask is read by setting it, which only a single-threaded tool may do.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A file beside the target, removed again unless it has taken the target's place.
class Temporary {
public:
    explicit Temporary(const std::string& target) : target_(target), name_(target + ".partial-XXXXXX")
    {
        fd_ = ::mkstemp(name_.data());
        if (fd_ < 0)
            CannotWrite(target_, errno);
    }

    ~Temporary()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!placed_)
            ::unlink(name_.c_str());
    }

    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    void Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                CannotWrite(target_, errno);
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void TakeTargetsPlace()
    {
        if (::fchmod(fd_, NewFileMode()) != 0 || ::fsync(fd_) != 0)
            CannotWrite(target_, errno);
        if (::close(std::exchange(fd_, -1)) != 0)
            CannotWrite(target_, errno);
        if (std::rename(name_.c_str(), target_.c_str()) != 0)
            CannotWrite(target_, errno);
        placed_ = true;
    }

private:
    std::string target_;
    std::string name_;
    int fd_ = -1;
    bool placed_ = false;
};

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    Temporary temporary(path);
    temporary.Write(bytes);
    temporary.TakeTargetsPlace();
}

} // namespace tool
