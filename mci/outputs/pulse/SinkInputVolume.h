#pragma once

#include <pulse/introspect.h>
#include <pulse/volume.h>

#include <cstdint>
#include <memory>

#include "mci/Output.h"

struct pa_stream;

namespace mci {

class PulseConnection;

// A stream's own volume on the server (its sink input's, as the mixer shows
// it): set without waiting for the answer, and each change someone else
// makes in the mixer passed on to the stream's source.
//
// Threading: made, set and let go on the playback thread with the
// connection's Lock held; its callbacks run on the loop's thread, which holds
// that lock already, and allocate nothing.
class SinkInputVolume {
public:
    // Once `stream` is ready.
    SinkInputVolume(PulseConnection& connection, pa_stream* stream, int channels, PcmSource& source);
    ~SinkInputVolume();
    SinkInputVolume(const SinkInputVolume&) = delete;
    SinkInputVolume& operator=(const SinkInputVolume&) = delete;

    void Set(double volume);

private:
    struct Cancel {
        void operator()(pa_operation* operation) const;
    };

    static void OnChanged(void* self);
    static void OnInfo(pa_context*, const pa_sink_input_info* info, int eol, void* self);

    PulseConnection& connection_;
    const std::uint32_t index_;
    const int channels_;
    PcmSource& source_;
    pa_volume_t set_ = PA_VOLUME_NORM; // what it was last set to, here or in the mixer
    // Let go before this object: no answer comes to it once it is gone.
    std::unique_ptr<pa_operation, Cancel> query_;
};

} // namespace mci
