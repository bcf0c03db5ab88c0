#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;

namespace mci {

// One connection to the sound server: libpulse's threaded main loop and a
// context on it.
//
// Threading: libpulse runs its callbacks on the loop's own thread with the
// loop's lock held. Every other call into libpulse, on any thread, is made
// while holding a Lock. Callbacks never take a Lock (they hold it already)
// and never wait. The loop's thread sleeps until the server or a caller has
// something for it: an idle connection costs nothing.
class PulseConnection {
public:
    // Connects without starting a server of its own, waiting at most `patience`.
    // Throws Error(NoOutput) when no server answers.
    explicit PulseConnection(std::chrono::milliseconds patience);
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    class Lock {
    public:
        explicit Lock(const PulseConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* loop_;
    };

    pa_context* Context() const { return context_.get(); }
    // With a Lock held: the server still talks to us.
    bool Alive() const;
    // With a Lock held: sleeps until done() holds, the connection dies, or
    // `patience` passes; true when done() holds. Whatever done() waits for
    // must wake the loop with Signal().
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds patience) const;
    // With a Lock held: waits for an operation whose callback calls Signal, and releases it.
    bool Await(pa_operation* operation, std::chrono::milliseconds patience) const;
    // From a callback: wakes whoever is in WaitUntil.
    void Signal() const;

private:
    struct FreeLoop {
        void operator()(pa_threaded_mainloop* loop) const;
    };
    struct FreeContext {
        void operator()(pa_context* context) const;
    };
    // The loop's thread, running while this exists; stopped before the context goes.
    class Running {
    public:
        explicit Running(pa_threaded_mainloop* loop);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        pa_threaded_mainloop* loop_;
    };

    std::unique_ptr<pa_threaded_mainloop, FreeLoop> loop_;
    std::unique_ptr<pa_context, FreeContext> context_;
    std::optional<Running> running_;
};

} // namespace mci
