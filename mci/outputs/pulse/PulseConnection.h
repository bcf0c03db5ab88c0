#pragma once

#include <pulse/def.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

struct pa_context;
struct pa_threaded_mainloop;

namespace mci {

struct SoundServerNames;

// How the server lists the connections made from now on (mci/SoundServerNames.h).
// Called as the module is loaded, before any connection is made; the texts
// live for the rest of the run.
namespace pulse {
void NameSoundServerClients(const SoundServerNames& names) noexcept;
}

// A server on this machine answers within milliseconds; one that has not
// answered in this long is taken for one that does not answer at all.
inline constexpr std::chrono::seconds kServerPatience{2};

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
    using Clock = std::chrono::steady_clock;

    // Connects without starting a server of its own, giving up at `deadline`
    // or once `cancel` is requested. Throws Error(NoOutput) when no server is
    // there or it refuses us, Error(OutputNotAnswering) when one is there but
    // has not answered by the deadline.
    PulseConnection(Clock::time_point deadline, std::stop_token cancel);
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
    // Wakes a WaitUntil on the connection once `cancel` is requested. Made
    // before the Lock is taken, so that it goes after the Lock is given back:
    // its callback takes the lock too.
    class WakeOnCancel {
    public:
        WakeOnCancel(const PulseConnection& connection, std::stop_token cancel);

    private:
        struct Wake {
            const PulseConnection* connection;
            void operator()() const;
        };
        std::stop_callback<Wake> callback_;
    };

    // With a Lock held: sleeps until done() holds, the connection dies,
    // `deadline` passes or `cancel` is requested; true when done() holds.
    // Whatever done() waits for must wake the loop with Signal(), and a
    // WakeOnCancel must be there for `cancel`.
    bool WaitUntil(const std::function<bool()>& done, Clock::time_point deadline, const std::stop_token& cancel) const;
    // From a callback, or with a Lock held: wakes whoever is in WaitUntil.
    void Signal() const;

    // With a Lock held: from now until UnwatchSinkInput(self), changed(self)
    // runs on the loop's thread each time the server changes sink input
    // `index` (its volume, say). Asks the server for its changes without waiting.
    void WatchSinkInput(std::uint32_t index, void (*changed)(void* self), void* self);
    void UnwatchSinkInput(void* self);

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

    static void OnServerEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t index, void* self);

    struct SinkInputWatch {
        std::uint32_t index;
        void (*changed)(void* self);
        void* self;
    };

    std::unique_ptr<pa_threaded_mainloop, FreeLoop> loop_;
    std::unique_ptr<pa_context, FreeContext> context_;
    std::optional<Running> running_;
    // Guarded by the loop's lock; changed only off the loop's thread, so its callbacks never allocate.
    std::vector<SinkInputWatch> watches_;
    bool subscribed_ = false;
};

} // namespace mci
