#include "mci/playback/Wakeup.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "syserror/SystemError.h"

namespace mci {
namespace {

timespec Until(Wakeup::Clock::time_point deadline)
{
    const auto left = std::max(Wakeup::Clock::duration::zero(), deadline - Wakeup::Clock::now());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds);
    return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

} // namespace

Wakeup::Wakeup() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (fd_ < 0)
        throw Error(ErrorKind::Other, msg::PlaybackCannotStart(SystemErrorText(errno)));
}

Wakeup::~Wakeup() { ::close(fd_); }

void Wakeup::Notify() noexcept
{
    const std::uint64_t one = 1;
    // Fails only when the count would overflow, and then a wakeup is pending anyway.
    [[maybe_unused]] const auto written = ::write(fd_, &one, sizeof one);
}

bool Wakeup::Wait(std::optional<Clock::time_point> deadline) noexcept
{
    pollfd ready{fd_, POLLIN, 0};
    const timespec limit = deadline ? Until(*deadline) : timespec{};
    // A signal only shortens the sleep: the caller looks at its state again either way.
    ::ppoll(&ready, 1, deadline ? &limit : nullptr, nullptr);
    std::uint64_t count = 0;
    return ::read(fd_, &count, sizeof count) == sizeof count && count > 0;
}

} // namespace mci
