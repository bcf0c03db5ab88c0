#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "mci/EventSink.h"
#include "mci/Output.h"
#include "mci/Player.h"
#include "mci/decoders/Decoder.h"
#include "mci/playback/SpscRing.h"
#include "mci/playback/Wakeup.h"

namespace mci {

// One open file being played: the decoder, the ring it decodes into, the
// output that plays the ring, and the playback thread that keeps them going.
// Commands come from the owner's thread and return at once; the playback
// thread carries them out and reports what happens on its own as events.
class Session {
public:
    Session(std::unique_ptr<Decoder> decoder, OutputFactory& outputs, EventSink* sink);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Play(); // throws Error(NoOutput)
    void Pause();
    void Resume();
    void Stop();
    void Seek(std::int64_t asked); // a frame; past the length is the end

    Mode CurrentMode() const;
    Format PcmFormat() const { return format_; }
    std::int64_t PositionFrames() const;
    std::int64_t LengthFrames() const;

private:
    using Clock = std::chrono::steady_clock;
    using Lock = std::unique_lock<std::mutex>;

    // Owner's thread, with the lock held.
    void ReplaceOutput(Lock& lock);
    std::int64_t HaltOutput();
    void GoBackOverUnheard(std::int64_t unheard);

    // Playback thread.
    void Run();
    bool Step(Lock& lock);
    void ApplySeek(Lock& lock);
    bool StartOutputWhenReady();
    bool FinishWhenDrained(Lock& lock);
    void Decode(Lock& lock);
    void Finish(Lock& lock, Event event, const std::string& message);
    void WaitForWork(Lock& lock);

    void Scan(std::stop_token stop);

    const std::unique_ptr<Decoder> decoder_;
    const Format format_;
    OutputFactory& outputs_;
    EventSink* const sink_;
    // What the playback thread sleeps on: commands and the ring's consumer wake it.
    Wakeup wake_;
    SpscRing ring_;

    mutable std::mutex mutex_;
    // Guarded by mutex_.
    Mode mode_ = Mode::Stopped;
    std::int64_t length_frames_;
    bool length_exact_;
    std::int64_t segment_start_ = 0; // the frame at which the ring's content begins
    bool at_end_ = false;
    std::optional<std::int64_t> seek_target_;
    std::uint64_t seeks_ = 0;
    std::uint64_t seeks_applied_ = 0;
    std::unique_ptr<Output> output_;
    bool output_running_ = false;
    std::optional<Clock::time_point> drained_at_;
    bool quit_ = false;
    // Guarded by mutex_, written by the playback thread only.
    bool decoded_to_end_ = false;
    std::optional<std::string> decode_failure_;
    std::int64_t decoded_frames_ = 0; // since segment_start_

    std::thread player_;
    std::jthread scanner_;
};

} // namespace mci
