#include "mci/outputs/pulse/PulseStream.h"

#include <pulse/error.h>
#include <pulse/stream.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/outputs/pulse/PulseConnection.h"

namespace mci {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
// libpulse's word for the rate, the channels and the sample type together.
using SampleLayout = pa_sample_spec;

// What the server holds for us: long enough that its requests come rarely and
// in large blocks and that it may play half a second ahead; Halt corks and
// empties it, so its length delays nothing.
constexpr auto kTargetBuffer = 2000ms;
// The smallest request: three eighths of the buffer, so the stream wakes us
// about once a second, and PulseAudio's sink plays ahead by the buffer less
// two requests, half a second. Half the buffer or more leaves it no room to
// play ahead (it spins, and PipeWire's stream runs dry); a second ahead lost
// a new stream's short first sound at a null sink's monitor.
constexpr auto kSmallestRequest = kTargetBuffer * 3 / 8;
// The server starts playing once it holds this much, so sound follows Start at once.
constexpr auto kStartBuffer = kSmallestRequest;
// How often a playing stream asks the server for its timing.
constexpr auto kTimingEvery = 1000ms;
// How long a halt waits for the server to say where the sound stopped; a
// server that takes longer leaves the estimate, and Failure tells the rest.
constexpr auto kHaltPatience = 100ms;
// How far past a cork a server may play what it has begun: two of PipeWire's
// longest cycles, 2048 frames each at 44.1 kHz.
constexpr auto kMostPlayedPastACork = 100ms;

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

std::int64_t FrameBytes(const Format& format)
{
    return format.channels * static_cast<std::int64_t>(sizeof(std::int16_t));
}

void Forget(pa_operation* operation)
{
    if (operation)
        pa_operation_unref(operation);
}

} // namespace

void PulseStream::Release::operator()(pa_stream* stream) const
{
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

void PulseStream::Cancel::operator()(pa_operation* operation) const
{
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
}

PulseStream::PulseStream(std::shared_ptr<PulseConnection> connection, const Format& format, const std::string& name,
                         PcmSource& source, Clock::time_point deadline, std::stop_token cancel)
    : connection_(std::move(connection)), format_(format), source_(source)
{
    const SampleLayout layout = LayoutOf(format_);
    const pa_buffer_attr attributes = BufferAttributes(layout);
    const PulseConnection::WakeOnCancel wake(*connection_, cancel);
    PulseConnection::Lock lock(*connection_);
    // The stream's name is its media.name, what the mixer lists it by.
    stream_.reset(pa_stream_new(connection_->Context(), name.c_str(), &layout, nullptr));
    if (!stream_)
        throw Error(ErrorKind::NoOutput, msg::SoundServerRefused(ServerReason(*connection_)));
    pa_stream_set_state_callback(stream_.get(), &PulseStream::OnStateChange, this);
    pa_stream_set_write_callback(stream_.get(), &PulseStream::OnWritable, this);
    // Corked until Start: the server asks for data, but plays nothing yet.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED);
    const bool connecting =
        pa_stream_connect_playback(stream_.get(), nullptr, &attributes, flags, nullptr, nullptr) >= 0;
    const auto settled = [this] {
        const pa_stream_state_t state = pa_stream_get_state(stream_.get());
        return state != PA_STREAM_UNCONNECTED && state != PA_STREAM_CREATING;
    };
    if (connecting && connection_->WaitUntil(settled, deadline, cancel) &&
        pa_stream_get_state(stream_.get()) == PA_STREAM_READY) {
        volume_.emplace(*connection_, stream_.get(), format_.channels, source_);
        return;
    }
    const bool unanswered = connecting && !settled() && connection_->Alive() && !cancel.stop_requested();
    const std::string reason = ServerReason(*connection_);
    stream_.reset();
    if (unanswered)
        throw Error(ErrorKind::OutputNotAnswering, msg::SoundServerNotAnswering(kServerPatience.count()));
    throw Error(ErrorKind::NoOutput, msg::SoundServerRefused(reason));
}

PulseStream::~PulseStream()
{
    PulseConnection::Lock lock(*connection_);
    volume_.reset();
    timing_.reset();
    rebase_.reset();
    drain_.reset();
    stream_.reset();
}

void PulseStream::SetVolume(double volume) noexcept
{
    PulseConnection::Lock lock(*connection_);
    if (volume_ && !failed_.load())
        volume_->Set(volume);
}

void PulseStream::Start()
{
    PulseConnection::Lock lock(*connection_);
    if (taking_ || failed_.load())
        return;
    taking_ = true;
    sound_since_start_ = 0;
    draining_ = false;
    drained_ = false;
    if (base_frame_)
        Uncork();
}

// With the lock held, once the stream's timeline is known: plays, and writes
// what the server asked for while corked.
void PulseStream::Uncork()
{
    Forget(pa_stream_cork(stream_.get(), 0, nullptr, nullptr));
    // The sound starts now, as far as anyone can tell until the server says.
    anchor_frame_ = *base_frame_;
    anchor_at_ = Clock::now();
    const std::size_t owed = pa_stream_writable_size(stream_.get());
    if (owed != static_cast<std::size_t>(-1) && owed > 0)
        Write(owed);
    AskForTiming();
}

void PulseStream::Halt()
{
    PulseConnection::Lock lock(*connection_);
    if (!taking_)
        return;
    taking_ = false;
    drain_.reset();
    played_before_halt_.reset();
    if (failed_.load())
        return;
    Forget(pa_stream_cork(stream_.get(), 1, nullptr, nullptr));
    // Emptied, so nothing stale plays when the stream is started again.
    Forget(pa_stream_flush(stream_.get(), nullptr, nullptr));
    const std::optional<std::int64_t> started_at = base_frame_;
    const std::int64_t estimate = started_at ? PlayedFrame() - *started_at : 0;
    const std::int64_t written = std::exchange(sound_since_start_, 0);
    AskForRebase();
    played_before_halt_ = PlayedUntilTheFlush(started_at, estimate, written);
}

// With the lock held, the stream corked and emptied: what the server read of
// the sound written since Start, which it plays out however a cork finds it
// (PipeWire, whose graph plays the cycles it has begun) and which is all it
// has played (PulseAudio takes back what its sink had rendered ahead). The
// emptied stream's write index is the server's read index. A figure further
// from the clock's estimate than a server plays past a cork is not taken:
// PulseAudio's null sink takes back all a new stream played in its first
// second, which was heard.
std::optional<std::int64_t> PulseStream::PlayedUntilTheFlush(std::optional<std::int64_t> started_at,
                                                             std::int64_t estimate, std::int64_t written)
{
    if (written == 0)
        return 0;
    const auto answered = [this] { return base_frame_.has_value(); };
    if (!started_at || !connection_->WaitUntil(answered, Clock::now() + kHaltPatience, {}))
        return std::nullopt;
    const std::int64_t played = std::clamp<std::int64_t>(*base_frame_ - *started_at, 0, written);
    if (std::abs(played - estimate) > kMostPlayedPastACork.count() * format_.rate / 1000)
        return std::nullopt;
    return played;
}

std::optional<std::int64_t> PulseStream::PlayedBeforeHalt() const
{
    PulseConnection::Lock lock(*connection_);
    return played_before_halt_;
}

// With the lock held, after a flush: the emptied stream goes on from where
// the server's write index now is. Nothing is written until the answer is in.
// The server may answer after writes sent later (PipeWire does), and libpulse
// raises the answer's write index by what was written after the question was
// sent, taking it not yet counted: a base too large by exactly those frames.
// With nothing written meanwhile, the answer is the same in either order. It
// costs one round trip to the server before the sound starts again, a
// millisecond or less; the read index instead would be where the server has
// played to when it answers, which need not be where the new sound begins.
void PulseStream::AskForRebase()
{
    base_frame_.reset();
    rebase_.reset(pa_stream_update_timing_info(stream_.get(), &PulseStream::OnRebased, this));
    rebase_asked_at_ = Clock::now();
}

std::optional<std::string> PulseStream::Failure() const
{
    if (failed_.load())
        return msg::SoundDeviceLost();
    PulseConnection::Lock lock(*connection_);
    if (!taking_)
        return std::nullopt;
    // A server that has stopped asking for data is asked itself.
    if (base_frame_)
        AskForTiming();
    if (Unanswered())
        return msg::SoundServerStopped(static_cast<int>(kServerPatience.count()));
    return std::nullopt;
}

// With the lock held: a question has waited longer than a server that
// answers would take.
bool PulseStream::Unanswered() const
{
    const auto now = Clock::now();
    const auto overdue = [&](const std::optional<Clock::time_point>& asked) {
        return asked && now - *asked > kServerPatience;
    };
    return overdue(timing_asked_at_) || overdue(rebase_asked_at_);
}

// Written since Start, less what has been played of it. Until the server has
// said where an emptied stream goes on, nothing written since has been heard.
// Once the stream has failed, or the server has stopped answering, only what
// it last confirmed was heard: the clock runs on without it.
std::int64_t PulseStream::UnheardFrames() const
{
    PulseConnection::Lock lock(*connection_);
    if (!taking_ || drained_)
        return 0;
    if (!base_frame_)
        return sound_since_start_;
    const std::int64_t played = failed_.load() || Unanswered() ? confirmed_frame_ : PlayedFrame();
    return std::clamp<std::int64_t>(sound_since_start_ - (played - *base_frame_), 0, sound_since_start_);
}

// With the lock held, the stream playing: the frame of its timeline the
// listener hears now. The server's last answer, run on by the clock, and
// never past what was written. libpulse's own interpolation is not used: it
// smooths every jump of the timeline (a flush, a start) over a second or
// more, and stands still until a start has been answered as playing, so it
// lags what is heard by up to a second just where commands come.
std::int64_t PulseStream::PlayedFrame() const
{
    const auto since = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - anchor_at_).count();
    const std::int64_t played = anchor_frame_ + since * format_.rate / 1'000'000;
    return std::min(played, *base_frame_ + sound_since_start_);
}

// With the lock held: the server's answer, what it had played by then (what
// it had read, less what its sink still held, as libpulse reckons it). An answer that the stream is
// not playing yet, from before it started, leaves the start's clock running.
void PulseStream::Confirm(const pa_timing_info& timing)
{
    const std::int64_t read = timing.read_index < 0 ? 0 : timing.read_index / FrameBytes(format_);
    // The answer took the transport's time to come: the sink has played on meanwhile.
    const auto held_usec =
        static_cast<std::int64_t>(timing.sink_usec) - static_cast<std::int64_t>(timing.transport_usec);
    const std::int64_t held = held_usec * format_.rate / 1'000'000;
    const std::int64_t played = std::max(read - held, *base_frame_);
    confirmed_frame_ = played;
    if (timing.playing || played > anchor_frame_) {
        anchor_frame_ = played;
        anchor_at_ = Clock::now();
    }
}

void PulseStream::Drain()
{
    PulseConnection::Lock lock(*connection_);
    if (!taking_ || draining_ || failed_.load())
        return;
    draining_ = true;
    drain_.reset(pa_stream_drain(stream_.get(), &PulseStream::OnDrained, this));
}

bool PulseStream::Drained() const
{
    PulseConnection::Lock lock(*connection_);
    return drained_ || failed_.load();
}

// With the lock held: one question at a time, so a server that stops
// answering shows as one question left open, and one a second at most, which
// is all libpulse needs to interpolate between.
void PulseStream::AskForTiming() const
{
    if (timing_asked_at_ || Clock::now() - answered_at_ < kTimingEvery)
        return;
    timing_.reset(pa_stream_update_timing_info(stream_.get(), &PulseStream::OnTiming, const_cast<PulseStream*>(this)));
    if (timing_)
        timing_asked_at_ = Clock::now();
}

void PulseStream::Write(std::size_t bytes)
{
    if (!taking_ || !base_frame_)
        return;
    const auto frame_bytes = static_cast<std::size_t>(FrameBytes(format_));
    while (bytes >= frame_bytes) {
        void* data = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream_.get(), &data, &size) < 0 || !data)
            return;
        size = std::min(size, bytes) / frame_bytes * frame_bytes;
        const std::span<std::int16_t> block(static_cast<std::int16_t*>(data), size / sizeof(std::int16_t));
        const std::size_t taken = source_.Take(block);
        // Draining, nothing more is coming: what the server holds is played out.
        if (size == 0 || (taken == 0 && draining_)) {
            pa_stream_cancel_write(stream_.get());
            break;
        }
        if (taken == 0) {
            // A decoder left behind: silence keeps the server asking.
            std::fill(block.begin(), block.end(), std::int16_t{0});
        } else {
            size = taken * sizeof(std::int16_t);
            sound_since_start_ += static_cast<std::int64_t>(size / frame_bytes);
        }
        if (pa_stream_write(stream_.get(), data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        bytes -= size;
        // The rest of the request is asked for again once the server has played some of this.
        if (taken > 0 && taken < block.size())
            break;
    }
    AskForTiming();
}

void PulseStream::OnStateChange(pa_stream* stream, void* self)
{
    auto& output = *static_cast<PulseStream*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        output.failed_.store(true);
    output.connection_->Signal();
}

void PulseStream::OnWritable(pa_stream*, std::size_t bytes, void* self)
{
    static_cast<PulseStream*>(self)->Write(bytes);
}

void PulseStream::OnTiming(pa_stream* stream, int success, void* self)
{
    auto& output = *static_cast<PulseStream*>(self);
    output.timing_asked_at_.reset();
    output.answered_at_ = Clock::now();
    const pa_timing_info* timing = pa_stream_get_timing_info(stream);
    if (success && timing && output.base_frame_)
        output.Confirm(*timing);
}

// Asked after the flush, with nothing written since, so the server's write
// index is where the emptied stream goes on. A failed question leaves the
// stream waiting, and Failure reports it once the server's patience is out.
void PulseStream::OnRebased(pa_stream* stream, int success, void* self)
{
    auto& output = *static_cast<PulseStream*>(self);
    const pa_timing_info* timing = pa_stream_get_timing_info(stream);
    if (!success || !timing)
        return;
    // A flush made after the question was sent: ask again.
    if (timing->write_index_corrupt) {
        output.AskForRebase();
        return;
    }
    output.rebase_asked_at_.reset();
    output.base_frame_ = timing->write_index / FrameBytes(output.format_);
    output.confirmed_frame_ = *output.base_frame_;
    output.anchor_frame_ = *output.base_frame_;
    output.connection_->Signal();
    if (output.taking_)
        output.Uncork();
}

void PulseStream::OnDrained(pa_stream*, int success, void* self)
{
    auto& output = *static_cast<PulseStream*>(self);
    if (!success || !output.draining_)
        return;
    output.drained_ = true;
    output.source_.OutputDrained();
}

} // namespace mci
