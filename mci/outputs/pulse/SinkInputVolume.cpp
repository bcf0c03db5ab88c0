#include "mci/outputs/pulse/SinkInputVolume.h"

#include <pulse/stream.h>

#include <algorithm>
#include <cmath>

#include "mci/outputs/pulse/PulseConnection.h"

namespace mci {

void SinkInputVolume::Cancel::operator()(pa_operation* operation) const
{
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
}

SinkInputVolume::SinkInputVolume(PulseConnection& connection, pa_stream* stream, int channels, PcmSource& source)
    : connection_(connection), index_(pa_stream_get_index(stream)), channels_(channels), source_(source)
{
    if (index_ != PA_INVALID_INDEX)
        connection_.WatchSinkInput(index_, &SinkInputVolume::OnChanged, this);
}

SinkInputVolume::~SinkInputVolume()
{
    connection_.UnwatchSinkInput(this);
    query_.reset();
}

void SinkInputVolume::Set(double volume)
{
    if (index_ == PA_INVALID_INDEX)
        return;
    // A question asked before this setting would be answered with the volume
    // before it, and that taken for the mixer's: the next change asks again.
    query_.reset();
    // Past 1.0 only as the mixer set it before, which the next stream keeps.
    const double most = static_cast<double>(PA_VOLUME_MAX) / PA_VOLUME_NORM;
    set_ = static_cast<pa_volume_t>(std::lround(std::clamp(volume, 0.0, most) * PA_VOLUME_NORM));
    pa_cvolume levels;
    pa_cvolume_set(&levels, static_cast<unsigned>(channels_), set_);
    if (pa_operation* setting =
            pa_context_set_sink_input_volume(connection_.Context(), index_, &levels, nullptr, nullptr))
        pa_operation_unref(setting);
}

// The server says only that something changed: what the volume is now takes a question.
void SinkInputVolume::OnChanged(void* self)
{
    auto& volume = *static_cast<SinkInputVolume*>(self);
    volume.query_.reset(
        pa_context_get_sink_input_info(volume.connection_.Context(), volume.index_, &SinkInputVolume::OnInfo, self));
}

// A volume of our own setting comes back too, and is no news. A mixer may
// go past 100%: that is told as it is.
void SinkInputVolume::OnInfo(pa_context*, const pa_sink_input_info* info, int, void* self)
{
    auto& volume = *static_cast<SinkInputVolume*>(self);
    if (!info || !info->has_volume)
        return;
    const pa_volume_t now = pa_cvolume_avg(&info->volume);
    if (now == volume.set_)
        return;
    volume.set_ = now;
    volume.source_.VolumeChanged(static_cast<double>(now) / PA_VOLUME_NORM);
}

} // namespace mci
