#pragma once

#include <memory>

class QSocketNotifier;

namespace vcl {

// SIGINT and SIGTERM (Ctrl+C, kill, a logout) end the program the way closing
// the player window does: the loop ends, the windows and their sound go, and
// then the process ends by the signal, so the shell sees 130 or 143.
//
// The handler only writes the signal's number to a pipe; the loop reads it
// and ends. Nothing else runs in the handler. A second signal of the same
// kind ends the process at once, as if none were caught.
class EndingSignals {
public:
    // Catches the signals from now on; one that comes early waits in the pipe.
    EndingSignals();
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    // Once the Qt application exists: a signal ends the application's loop.
    void EndLoopOnSignal();
    // After everything is torn down: ends the process by the signal that
    // came, if one did; returns otherwise.
    void PassOn();

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace vcl
