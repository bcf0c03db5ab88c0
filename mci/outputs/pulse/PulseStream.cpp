#include "mci/outputs/pulse/PulseStream.h"

#include <pulse/error.h>
#include <pulse/stream.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/outputs/pulse/PulseConnection.h"

namespace mci {
namespace {

using namespace std::chrono_literals;
// libpulse's word for the rate, the channels and the sample type together.
using SampleLayout = pa_sample_spec;

// What the server holds for us: long enough that its requests come rarely and
// in large blocks; Halt corks and empties it, so its length delays nothing.
constexpr auto kTargetBuffer = 1000ms;
// The smallest request: a quarter of the buffer, so the stream wakes us four times a second.
constexpr auto kSmallestRequest = kTargetBuffer / 4;
// The server starts playing once it holds this much, so sound follows Start at once.
constexpr auto kStartBuffer = kSmallestRequest;
// A local server answers in a few milliseconds; one that takes this long is gone.
constexpr auto kServerPatience = 2000ms;

std::uint32_t Bytes(std::chrono::milliseconds span, const SampleLayout& layout)
{
    return static_cast<std::uint32_t>(pa_usec_to_bytes(std::chrono::microseconds(span).count(), &layout));
}

SampleLayout LayoutOf(const Format& format)
{
    SampleLayout layout{};
    layout.format = PA_SAMPLE_S16NE;
    layout.rate = static_cast<std::uint32_t>(format.rate);
    layout.channels = static_cast<std::uint8_t>(format.channels);
    if (!pa_sample_spec_valid(&layout))
        throw Error(ErrorKind::NoOutput, msg::SoundServerRefused("the sound's format is not one it can play"));
    return layout;
}

pa_buffer_attr BufferAttributes(const SampleLayout& layout)
{
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = Bytes(kTargetBuffer, layout);
    attributes.prebuf = Bytes(kStartBuffer, layout);
    attributes.minreq = Bytes(kSmallestRequest, layout);
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    return attributes;
}

std::string ServerReason(const PulseConnection& connection)
{
    return pa_strerror(pa_context_errno(connection.Context()));
}

} // namespace

PulseStream::PulseStream(std::shared_ptr<PulseConnection> connection, const Format& format, PcmSource& source)
    : connection_(std::move(connection)), format_(format), source_(source)
{
    const SampleLayout layout = LayoutOf(format_);
    const pa_buffer_attr attributes = BufferAttributes(layout);
    PulseConnection::Lock lock(*connection_);
    stream_ = pa_stream_new(connection_->Context(), "Playback", &layout, nullptr);
    if (!stream_)
        throw Error(ErrorKind::NoOutput, msg::SoundServerRefused(ServerReason(*connection_)));
    pa_stream_set_state_callback(stream_, &PulseStream::OnStateChange, this);
    pa_stream_set_write_callback(stream_, &PulseStream::OnWritable, this);
    // Corked until Start: the server asks for data, but plays nothing yet.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED);
    const bool connecting =
        pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) >= 0;
    const auto ready = [this] { return pa_stream_get_state(stream_) == PA_STREAM_READY; };
    if (connecting && connection_->WaitUntil(ready, kServerPatience))
        return;
    const std::string reason = ServerReason(*connection_);
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    throw Error(ErrorKind::NoOutput, msg::SoundServerRefused(reason));
}

PulseStream::~PulseStream()
{
    PulseConnection::Lock lock(*connection_);
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
}

void PulseStream::Start()
{
    PulseConnection::Lock lock(*connection_);
    if (taking_ || failed_.load())
        return;
    taking_ = true;
    // What the server asked for while corked is owed now, before it plays.
    const std::size_t owed = pa_stream_writable_size(stream_);
    if (owed != static_cast<std::size_t>(-1))
        Write(owed);
    if (pa_operation* uncork = pa_stream_cork(stream_, 0, nullptr, nullptr))
        pa_operation_unref(uncork);
}

std::int64_t PulseStream::Halt()
{
    PulseConnection::Lock lock(*connection_);
    if (!taking_)
        return 0;
    taking_ = false;
    if (failed_.load())
        return 0;
    connection_->Await(pa_stream_cork(stream_, 1, &PulseStream::OnDone, this), kServerPatience);
    const std::int64_t unheard = UnheardFrames();
    // Emptied, so nothing stale plays when the stream is started again.
    connection_->Await(pa_stream_flush(stream_, &PulseStream::OnDone, this), kServerPatience);
    trailing_silence_ = 0;
    return unheard;
}

std::optional<std::string> PulseStream::Failure() const
{
    if (!failed_.load())
        return std::nullopt;
    return msg::SoundDeviceLost();
}

std::int64_t PulseStream::BufferedFrames() const
{
    PulseConnection::Lock lock(*connection_);
    return failed_.load() ? 0 : UnheardFrames();
}

// With the lock held: frames of sound written that have not been heard yet;
// the silence written after the source ran dry does not count.
std::int64_t PulseStream::UnheardFrames() const
{
    connection_->Await(pa_stream_update_timing_info(stream_, &PulseStream::OnDone, const_cast<PulseStream*>(this)),
                       kServerPatience);
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    pa_usec_t heard_usec = 0;
    if (!timing || pa_stream_get_time(stream_, &heard_usec) < 0)
        return 0;
    const auto frame_bytes = static_cast<std::int64_t>(format_.channels * sizeof(std::int16_t));
    const std::int64_t written = timing->write_index / frame_bytes - trailing_silence_;
    const auto heard = static_cast<std::int64_t>(heard_usec) * format_.rate / 1'000'000;
    return std::max<std::int64_t>(0, written - heard);
}

void PulseStream::Write(std::size_t bytes)
{
    if (!taking_)
        return;
    const auto frame_bytes = static_cast<std::size_t>(format_.channels) * sizeof(std::int16_t);
    while (bytes >= frame_bytes) {
        void* data = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream_, &data, &size) < 0 || !data)
            return;
        size = std::min(size, bytes) / frame_bytes * frame_bytes;
        if (size == 0) {
            pa_stream_cancel_write(stream_);
            return;
        }
        const std::span<std::int16_t> block(static_cast<std::int16_t*>(data), size / sizeof(std::int16_t));
        const std::size_t taken = source_.Take(block);
        const bool dry = taken == 0;
        if (dry) {
            // The end, or a decoder left behind: silence keeps the server asking.
            std::fill(block.begin(), block.end(), std::int16_t{0});
            trailing_silence_ += static_cast<std::int64_t>(size / frame_bytes);
        } else {
            size = taken * sizeof(std::int16_t);
            trailing_silence_ = 0;
        }
        if (pa_stream_write(stream_, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        bytes -= size;
        // The rest of the request is asked for again once the server has played some of this.
        if (!dry && taken < block.size())
            return;
    }
}

void PulseStream::OnStateChange(pa_stream* stream, void* self)
{
    auto& output = *static_cast<PulseStream*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        output.failed_.store(true);
    output.connection_->Signal();
}

void PulseStream::OnWritable(pa_stream*, std::size_t bytes, void* self) { static_cast<PulseStream*>(self)->Write(bytes); }

void PulseStream::OnDone(pa_stream*, int, void* self) { static_cast<PulseStream*>(self)->connection_->Signal(); }

} // namespace mci
