#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>

#include "mci/Output.h"
#include "mci/outputs/pulse/SinkInputVolume.h"

struct pa_operation;
struct pa_stream;
struct pa_timing_info;

namespace mci {

class PulseConnection;

// One playback stream on the sound server, fed from a PcmSource.
//
// The server asks for data on the connection's thread (Write); a stream that
// is started answers each request with what the source has, in one large
// block, and with silence only when the source has run dry before the end.
// At the end it is drained: the server plays what it holds, however little
// (a tail shorter than its start threshold too), and says when it has.
// Halted, the stream is corked and emptied: the server plays nothing and asks
// for nothing more, and says where the sound stopped.
//
// Threading: every method takes the connection's lock, which the loop's
// thread holds only while it runs a callback, and none waits for the server
// but Halt, for that answer, a round trip or at most a tenth of a second.
// What is heard is the server's playing time, from its answer to a question
// a playing stream asks once a second (so a paused stream asks nothing), run
// on by the clock between answers, counted from where the sound written since
// Start begins on the stream's timeline. A server that leaves that question
// unanswered for too long is a Failure. Once Halt returns no Write is
// running and none takes from the source.
class PulseStream final : public Output {
public:
    // Throws Error(NoOutput) when the server refuses the stream,
    // Error(OutputNotAnswering) when it has not answered by `deadline`.
    PulseStream(std::shared_ptr<PulseConnection> connection, const Format& format, const std::string& name,
                PcmSource& source, std::chrono::steady_clock::time_point deadline, std::stop_token cancel);
    ~PulseStream() override;
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    void Start() override;
    void Halt() override;
    std::optional<std::int64_t> PlayedBeforeHalt() const override;
    std::optional<std::string> Failure() const override;
    std::int64_t UnheardFrames() const override;
    void Drain() override;
    bool Drained() const override;
    void SetVolume(double volume) noexcept override;

private:
    struct Release {
        void operator()(pa_stream* stream) const;
    };
    // A question to the server whose answer comes to this stream: cancelled
    // when let go unanswered, so no answer reaches a stream that is gone.
    struct Cancel {
        void operator()(pa_operation* operation) const;
    };
    using Operation = std::unique_ptr<pa_operation, Cancel>;

    static void OnStateChange(pa_stream* stream, void* self);
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void OnTiming(pa_stream* stream, int success, void* self);
    static void OnRebased(pa_stream* stream, int success, void* self);
    static void OnDrained(pa_stream* stream, int success, void* self);

    void Uncork();
    void Write(std::size_t bytes);
    void AskForTiming() const;
    void AskForRebase();
    std::optional<std::int64_t> PlayedUntilTheFlush(std::optional<std::int64_t> started_at, std::int64_t estimate,
                                                    std::int64_t written);
    bool Unanswered() const;
    std::int64_t PlayedFrame() const;
    void Confirm(const pa_timing_info& timing);

    const std::shared_ptr<PulseConnection> connection_;
    const Format format_;
    PcmSource& source_;
    std::unique_ptr<pa_stream, Release> stream_;
    // Guarded by the connection's lock; let go before the stream.
    mutable Operation timing_;
    Operation rebase_;
    Operation drain_;
    // Guarded by the connection's lock.
    bool taking_ = false;
    std::int64_t sound_since_start_ = 0; // frames of the source written since Start
    mutable std::optional<std::chrono::steady_clock::time_point> timing_asked_at_; // a question not answered yet
    std::chrono::steady_clock::time_point answered_at_;
    // Where on the stream's timeline the sound written since Start begins: 0
    // for a new stream; for an emptied one, where the server says it left off.
    std::optional<std::int64_t> base_frame_ = 0;
    std::optional<std::chrono::steady_clock::time_point> rebase_asked_at_; // that question, not answered yet
    // The frame of the timeline the server last said had been played.
    std::int64_t confirmed_frame_ = 0;
    // Where the timeline was at anchor_at_: the last answer, or the start.
    std::int64_t anchor_frame_ = 0;
    std::chrono::steady_clock::time_point anchor_at_;
    // Of the sound written before the last Halt, what the server played.
    std::optional<std::int64_t> played_before_halt_;
    bool draining_ = false;
    bool drained_ = false;
    std::atomic<bool> failed_{false};
    // Guarded by the connection's lock; there once the stream is ready.
    std::optional<SinkInputVolume> volume_;
};

} // namespace mci
