// e2e_streams
// Watches the playback streams of the sound server PULSE_SERVER names and
// prints a line each time one appears, starts, stops or goes:
//   <µs since the epoch> <stream> new|live|corked|gone
// stamped when the server's notice of the change arrived, so a caller can
// tell how soon after a click the player's stream did what it was told,
// apart from how long the server then takes to be heard. The streams there
// already are printed first, then "<µs> - ready": from then on no change is
// missed. Ends when the server goes, or on SIGTERM.

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/subscribe.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace {

struct Watch {
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::map<std::uint32_t, std::string> states; // what was last printed for each stream
};

// A query in flight: which watch it is for, and when the change it follows was told.
struct Query {
    Watch* watch;
    long long at;
    bool first = false; // the list of the streams there already
};

long long NowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Print(Watch& watch, long long at, std::uint32_t stream, const std::string& state)
{
    auto& last = watch.states[stream];
    if (last == state)
        return;
    if (last.empty() && state != "gone")
        std::printf("%lld %u new\n", at, stream);
    last = state;
    std::printf("%lld %u %s\n", at, stream, state.c_str());
    std::fflush(stdout);
}

void OnInfo(pa_context*, const pa_sink_input_info* info, int eol, void* data)
{
    auto* query = static_cast<Query*>(data);
    if (eol) {
        if (query->first) {
            std::printf("%lld - ready\n", NowUs());
            std::fflush(stdout);
        }
        delete query;
        return;
    }
    Print(*query->watch, query->at, info->index, info->corked ? "corked" : "live");
}

void OnEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t stream, void* data)
{
    auto& watch = *static_cast<Watch*>(data);
    const long long at = NowUs();
    if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE) {
        Print(watch, at, stream, "gone");
        return;
    }
    if (pa_operation* op = pa_context_get_sink_input_info(context, stream, OnInfo, new Query{&watch, at}))
        pa_operation_unref(op);
}

void OnState(pa_context* context, void* data)
{
    auto& watch = *static_cast<Watch*>(data);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        pa_context_set_subscribe_callback(context, OnEvent, &watch);
        if (pa_operation* op = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr))
            pa_operation_unref(op);
        if (pa_operation* op = pa_context_get_sink_input_info_list(context, OnInfo, new Query{&watch, NowUs(), true}))
            pa_operation_unref(op);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: pa_mainloop_quit(watch.loop, 0); break;
    default: break;
    }
}

} // namespace

int main()
{
    Watch watch;
    watch.loop = pa_mainloop_new();
    watch.context = pa_context_new(pa_mainloop_get_api(watch.loop), "e2e stream watch");
    pa_context_set_state_callback(watch.context, OnState, &watch);
    if (pa_context_connect(watch.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        std::fprintf(stderr, "e2e_streams: no sound server at PULSE_SERVER\n");
        return 1;
    }
    int status = 0;
    pa_mainloop_run(watch.loop, &status);
    pa_context_unref(watch.context);
    pa_mainloop_free(watch.loop);
    return status;
}
