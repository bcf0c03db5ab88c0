#include "vcl/startup/EndingSignals.h"

#include "vcl/forms/TApplication.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vcl {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM};

int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t received = 0;

extern "C" void Note(int signal)
{
    const int saved = errno;
    received = signal;
    const char byte = static_cast<char>(signal);
    // Non-blocking: a full pipe already holds a wake-up.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void Install(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Once caught, the next of the same kind ends the process at once, so a
    // program that cannot get to its loop can still be ended from outside.
    action.sa_flags = handler == SIG_DFL ? 0 : SA_RESTART | SA_RESETHAND;
    for (const int signal : kEndingSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace

EndingSignals::EndingSignals()
{
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) == 0)
        Install(&Note);
}

EndingSignals::~EndingSignals()
{
    notifier_.reset();
    Install(SIG_DFL);
    for (int& end : pipeEnds) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void EndingSignals::EndLoopOnSignal()
{
    if (pipeEnds[0] < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [] {
        char byte = 0;
        while (::read(pipeEnds[0], &byte, 1) > 0) {
        }
        if (Application)
            Application->Terminate();
    });
}

void EndingSignals::PassOn()
{
    const int signal = received;
    if (signal == 0)
        return;
    Install(SIG_DFL);
    std::raise(signal);
}

} // namespace vcl
