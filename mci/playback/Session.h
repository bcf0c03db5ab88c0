#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "mci/EventSink.h"
#include "mci/Output.h"
#include "mci/Mode.h"
#include "mci/decoders/Decoder.h"
#include "mci/playback/SpscRing.h"
#include "mci/playback/Wakeup.h"

namespace mci {

// One open file being played: the decoder, the ring it decodes into, the
// output that plays the ring, and the playback thread that keeps them going.
//
// Commands come from the owner's thread, change the state and return at
// once: none waits for decoding, for a device or for a sound server. The
// playback thread carries them out. It alone opens, starts, halts and closes
// the output, with the lock released, so a slow device never holds up a
// command or a look at the position; a look at the position asks the output
// only what it has not played yet, which never waits. It reports what
// happens on its own as events.
class Session {
public:
    // `name` is what the sound server lists the file's stream by; `volume`
    // the stream's volume to begin with.
    Session(std::unique_ptr<Decoder> decoder, std::string name, double volume, OutputFactory& outputs, EventSink* sink);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // An output that cannot be opened is reported as Event::NoOutput.
    void Play();
    void Pause();
    void Resume();
    void Stop();
    // To a frame; past a length that is known, this is the end.
    void Seek(std::int64_t frame);
    // To the end: Stopped there, the position following the length.
    void SeekToEnd();
    // The stream's volume, 0.0 to 1.0: given to the output now and to any opened later.
    void SetVolume(double volume);
    // As last set here or by the server's mixer (told as Event::VolumeChanged).
    double Volume() const;

    Mode CurrentMode() const;
    Format PcmFormat() const { return format_; }
    // What the listener has heard, in frames from the start.
    std::int64_t PositionFrames() const;
    std::int64_t LengthFrames() const;
    // False while the length is an estimate that a scan has yet to replace.
    bool LengthKnown() const;

private:
    using Clock = std::chrono::steady_clock;
    using Lock = std::unique_lock<std::mutex>;

    // With the lock held.
    std::int64_t HeardFrames() const;
    std::int64_t TakenLessUnheard() const;
    void HoldWhatWasHeard();
    void Hold(std::int64_t frame);
    void GoToEnd();
    bool SeekPending() const { return seek_target_ && seeks_applied_ != seeks_; }

    // The playback thread.
    void Run();
    bool Step(Lock& lock);
    bool CarryOutCommands(Lock& lock);
    bool CarryOutVolume(Lock& lock);
    bool KeepPlaying(Lock& lock);
    void HaltOutput(Lock& lock);
    void ReleaseOutput(Lock& lock);
    void OpenOutput(Lock& lock);
    void StartOutput(Lock& lock);
    bool ReadyToStart() const;
    bool FinishWhenHeard(Lock& lock);
    void ApplySeek(Lock& lock);
    void Decode(Lock& lock);
    void Finish(Lock& lock, Event event, const std::string& message);
    void WaitForWork(Lock& lock);

    void Scan(std::stop_token stop);

    const std::unique_ptr<Decoder> decoder_;
    const Format format_;
    const std::string name_;
    OutputFactory& outputs_;
    EventSink* const sink_;
    // What the playback thread sleeps on: commands and the ring's consumer wake it.
    Wakeup wake_;
    SpscRing ring_;
    // Cancels an output being opened when the session closes.
    std::stop_source closing_;

    mutable std::mutex mutex_;
    // Guarded by mutex_.
    Mode mode_ = Mode::Stopped;
    std::int64_t length_frames_;
    bool length_exact_;
    // Where the position stands while no output plays: set by every command
    // that stops the sound or moves it, cleared once the output plays again.
    std::optional<std::int64_t> held_ = 0;
    bool at_end_ = false;
    // The frame at which the ring's content begins.
    std::int64_t segment_start_ = 0;
    std::optional<std::int64_t> seek_target_;
    std::uint64_t seeks_ = 0;
    std::uint64_t seeks_applied_ = 0;
    // The position while playing only rises: the output's timing may jitter.
    mutable std::int64_t heard_floor_ = 0;
    mutable Clock::time_point floor_at_ = Clock::now();
    bool quit_ = false;
    double volume_;
    bool volume_pending_ = false; // set here, not yet given to the output
    // Guarded by mutex_, changed by the playback thread only, which may use
    // the output with the lock released.
    std::unique_ptr<Output> output_;
    bool output_running_ = false;
    bool draining_ = false; // the output was told the source has given its last frame
    bool decoded_to_end_ = false;
    bool read_to_end_ = false; // the decoder gave all it could, as against a seek that failed
    std::optional<std::string> decode_failure_;
    std::int64_t decoded_frames_ = 0; // since segment_start_

    std::thread player_;
    std::jthread scanner_;
};

} // namespace mci
