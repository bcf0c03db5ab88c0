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
#include "mci/playback/HeardPosition.h"
#include "mci/playback/SpscRing.h"
#include "mci/playback/Wakeup.h"

namespace mci {

// One open file being played: the decoder, the ring it decodes into, the
// output that plays the ring, and the playback thread that keeps them going.
//
// Threading: commands and looks at the position, the length and the volume
// come from the owner's thread, take the lock, change the state and return
// at once: none waits for decoding, for a device or for a sound server. The
// playback thread carries them out. It alone opens, starts, halts and closes
// the output, with the lock released, so a slow device never holds up a
// command or a look at the position; a look at the position asks the output
// only what it has not played yet, which never waits. It reports what
// happens on its own as events, to the sink, with the lock released. The
// scan thread counts the length through the decoder's ScanLength and sets it
// under the lock. The output's own thread touches only the ring.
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
    // To a time in ms, before the start being the start. At or past a length
    // that is known, as the position shows it in ms, this is the end; a length
    // still being counted is no bound: the decoder finds the end itself.
    void Seek(std::int64_t ms);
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

    // Where the output is: none; opened, taking nothing; running, taking from
    // the ring; draining, told that the ring has given its last frame.
    enum class OutputStage { None, Opened, Running, Draining };

    // A seek that a command asked for and the playback thread carries out.
    // The decoder seeks with the lock released, and a command may ask for
    // another seek meanwhile: the serials tell the one carried out from one
    // asked for since, whose target must not be taken for done.
    struct SeekRequest {
        std::optional<std::int64_t> target;
        std::uint64_t requested = 0;
        std::uint64_t applied = 0;

        bool Pending() const { return target && applied != requested; }
        void Ask(std::int64_t frame)
        {
            target = frame;
            ++requested;
        }
    };

    // How far the decoder has got since the ring's content began.
    struct DecodeState {
        std::int64_t frames = 0;
        bool to_end = false;      // nothing more comes: the end, a failure, or a seek that failed
        bool read_to_end = false; // the decoder gave all it could, as against a seek that failed
        std::optional<std::string> failure;
    };

    // With the lock held.
    bool OutputRunning() const { return stage_ == OutputStage::Running || stage_ == OutputStage::Draining; }
    std::int64_t TakenLessUnheard() const;
    void HoldWhatWasHeard();
    void GoToEnd();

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

    // ---- immutable ----
    const std::unique_ptr<Decoder> decoder_;
    const Format format_;
    const std::string name_;
    OutputFactory& outputs_;
    EventSink* const sink_;

    // ---- safe from any thread on their own ----
    // What the playback thread sleeps on: commands and the ring's consumer wake it.
    Wakeup wake_;
    SpscRing ring_;
    // Cancels an output being opened when the session closes.
    std::stop_source closing_;

    mutable std::mutex mutex_;

    // ---- guarded by mutex_ ----
    Mode mode_ = Mode::Stopped;
    std::int64_t length_frames_;
    bool length_exact_;
    // Held while no output plays: by every command that stops the sound or
    // moves it, until the output plays again.
    mutable HeardPosition heard_;
    bool at_end_ = false;
    // The frame at which the ring's content begins.
    std::int64_t segment_start_ = 0;
    // The frame the output took first since it was last started.
    std::int64_t started_at_ = 0;
    SeekRequest seek_;
    bool quit_ = false;
    double volume_;
    bool volume_pending_ = false; // set here, not yet given to the output

    // ---- guarded by mutex_, changed by the playback thread only ----
    // It uses the output with the lock released: the output stays while it does.
    std::unique_ptr<Output> output_; // there from Opened on
    OutputStage stage_ = OutputStage::None;

    // ---- playback thread only ----
    DecodeState decoded_;

    std::thread player_;
    std::jthread scanner_;
};

} // namespace mci
