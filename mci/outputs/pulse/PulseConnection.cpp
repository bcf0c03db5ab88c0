#include "mci/outputs/pulse/PulseConnection.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/SoundServerNames.h"

namespace mci {
namespace {

void WakeOnStateChange(pa_context*, void* connection) { static_cast<const PulseConnection*>(connection)->Signal(); }

// Wakes a waiter once its time has run out.
struct Deadline {
    const PulseConnection* connection;
    bool passed = false;

    // Runs on the loop's thread with its lock held, and the waiter reads passed under that same
    // lock, so a plain bool is enough.
    static void Pass(pa_mainloop_api*, pa_time_event*, const timeval*, void* self)
    {
        auto& deadline = *static_cast<Deadline*>(self);
        deadline.passed = true;
        deadline.connection->Signal();
    }
};

SoundServerNames client;

pa_proplist* ClientProperties()
{
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, client.name);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, client.id);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, client.id);
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
    return properties;
}

pa_threaded_mainloop* NewLoop()
{
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    if (!loop)
        throw Error(ErrorKind::NoOutput, msg::NoSoundServer("its client library could not start"));
    return loop;
}

pa_context* NewContext(pa_threaded_mainloop* loop)
{
    pa_proplist* properties = ClientProperties();
    pa_context* context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), client.name, properties);
    // The context keeps a copy of its own, so the list is freed here, ahead of the check, whether
    // or not a context was made.
    pa_proplist_free(properties);
    if (!context)
        throw Error(ErrorKind::NoOutput, msg::NoSoundServer("its client library could not start"));
    return context;
}

} // namespace

void pulse::NameSoundServerClients(const SoundServerNames& names) noexcept { client = names; }

void PulseConnection::FreeLoop::operator()(pa_threaded_mainloop* loop) const { pa_threaded_mainloop_free(loop); }

void PulseConnection::FreeContext::operator()(pa_context* context) const
{
    // Cleared first, because disconnecting changes the state and would call back into a connection
    // that is being destroyed.
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
}

PulseConnection::Running::Running(pa_threaded_mainloop* loop) : loop_(loop)
{
    if (pa_threaded_mainloop_start(loop_) < 0)
        throw Error(ErrorKind::NoOutput, msg::NoSoundServer("its client thread could not start"));
}

// Stopping joins the loop's thread, which needs the lock to finish, so no Lock may be held here.
PulseConnection::Running::~Running() { pa_threaded_mainloop_stop(loop_); }

PulseConnection::PulseConnection(Clock::time_point deadline, std::stop_token cancel)
    : loop_(NewLoop()), context_(NewContext(loop_.get()))
{
    // Set without a Lock, as the loop's thread is not running yet.
    pa_context_set_state_callback(Context(), &WakeOnStateChange, this);
    running_.emplace(loop_.get());
    const WakeOnCancel wake(*this, cancel);
    Lock lock(*this);
    // A player must not start a sound server behind the user's back: one runs, or another output is used.
    const bool connecting = pa_context_connect(Context(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    const auto ready = [this] { return pa_context_get_state(Context()) == PA_CONTEXT_READY; };
    if (connecting && WaitUntil(ready, deadline, cancel))
        return;
    // Still on its way: the socket took us, but nobody behind it answers.
    if (connecting && Alive() && !cancel.stop_requested())
        throw Error(ErrorKind::OutputNotAnswering, msg::SoundServerNotAnswering(kServerPatience.count()));
    // Refusals and cancels end here; where the context recorded no error, the fixed text stands
    // in.
    const int code = pa_context_errno(Context());
    throw Error(ErrorKind::NoOutput, msg::NoSoundServer(code != PA_OK ? pa_strerror(code) : "it did not answer"));
}

PulseConnection::WakeOnCancel::WakeOnCancel(const PulseConnection& connection, std::stop_token cancel)
    : callback_(std::move(cancel), Wake{&connection})
{
}

void PulseConnection::WakeOnCancel::Wake::operator()() const
{
    // A waiter holds the lock from its check of the token until it sleeps, so this signal cannot
    // fall between the two and be lost.
    const Lock lock(*connection);
    connection->Signal();
}

PulseConnection::Lock::Lock(const PulseConnection& connection) : loop_(connection.loop_.get())
{
    pa_threaded_mainloop_lock(loop_);
}

PulseConnection::Lock::~Lock() { pa_threaded_mainloop_unlock(loop_); }

bool PulseConnection::Alive() const
{
    const pa_context_state_t state = pa_context_get_state(Context());
    // Good covers the steps of connecting as well as ready; unconnected, failed and terminated are
    // not.
    return PA_CONTEXT_IS_GOOD(state);
}

bool PulseConnection::WaitUntil(const std::function<bool()>& done, Clock::time_point deadline,
                                const std::stop_token& cancel) const
{
    Deadline timer{this};
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    // Only the time left passes between the two clocks. A deadline 3 ms gone gives -3000, raised
    // to 0 so the timer fires at once; cast to unsigned, it would be an enormous wait.
    const auto usec = static_cast<pa_usec_t>(std::max<std::int64_t>(left.count(), 0));
    pa_time_event* event = pa_context_rttime_new(Context(), pa_rtclock_now() + usec, &Deadline::Pass, &timer);
    // Waiting gives up the lock while asleep and holds it again on return. A wake may be meant for
    // something else, hence the loop.
    while (!done() && Alive() && !timer.passed && !cancel.stop_requested())
        pa_threaded_mainloop_wait(loop_.get());
    // The event points at timer on this stack, so it must go before the return.
    if (event)
        pa_threaded_mainloop_get_api(loop_.get())->time_free(event);
    // Asked once more, so a result that came together with the deadline or a cancel still counts.
    return done();
}

void PulseConnection::Signal() const { pa_threaded_mainloop_signal(loop_.get(), 0); }

void PulseConnection::WatchSinkInput(std::uint32_t index, void (*changed)(void* self), void* self)
{
    watches_.push_back({index, changed, self});
    if (subscribed_)
        return;
    subscribed_ = true;
    pa_context_set_subscribe_callback(Context(), &PulseConnection::OnServerEvent, this);
    if (pa_operation* subscribing = pa_context_subscribe(Context(), PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr))
        pa_operation_unref(subscribing);
}

void PulseConnection::UnwatchSinkInput(void* self)
{
    std::erase_if(watches_, [self](const SinkInputWatch& watch) { return watch.self == self; });
}

void PulseConnection::OnServerEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t index, void* self)
{
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK_INPUT ||
        (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_CHANGE)
        return;
    for (const SinkInputWatch& watch : static_cast<PulseConnection*>(self)->watches_)
        if (watch.index == index)
            watch.changed(watch.self);
}

} // namespace mci
