#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "mci/Error.h"
#include "mci/EventSink.h"
#include "mci/Mode.h"
#include "mci/Output.h"
#include "mci/tags/Tags.h"

namespace mci {

class Session;

// One player on one file at a time. Every method may be called in any
// state, all from one thread (the owner's GUI thread); none waits for
// decoding or for a length scan. Commands that need an open file throw
// Error(NotOpen) when there is none.
class Player {
public:
    // Events go to sink (may be null). Outputs come from outputs; null means
    // the system's sound output: the sound server where one answers, else SDL.
    explicit Player(EventSink* sink = nullptr, std::unique_ptr<OutputFactory> outputs = nullptr);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Starts loading the decoders, and the libraries they bring, on a thread
    // of their own, so that the first Open finds them loaded; called once
    // the program's window is up, as start-up need not load them.
    static void LoadDecodersAhead() noexcept;

    // Closes what was open, then opens path (raw bytes, need not be valid UTF-8)
    // and holds it ready at position 0, Stopped. Throws Error; on failure nothing is open.
    void Open(const std::string& path);
    // Stops and closes; does nothing when nothing is open.
    void Close() noexcept;

    // From Stopped: plays from the current position. From Paused: resumes.
    // The output is opened on the playback thread; when none can be, the
    // player stops and reports Event::NoOutput.
    void Play();
    // Playing -> Paused, keeping the position; otherwise nothing.
    void Pause();
    // Paused -> Playing; otherwise nothing. Throws like Play.
    void Resume();
    // Playing or Paused -> Stopped, keeping the position; Play continues from there.
    void Stop();
    // Seeks keep the mode, except that reaching the end stops: the mode becomes
    // Stopped with the position at the length.
    void SeekToStart();
    void SeekToEnd();
    // Clamped to [0, length] once the length is known; while it is still being
    // counted, a seek past the real end ends playback when it gets there.
    void Seek(std::int64_t ms);

    Mode CurrentMode() const;
    // What the listener has heard: from the sound server's own timing, so it
    // rises smoothly while playing and stands still while paused. 0 when nothing is open.
    std::int64_t PositionMs() const;
    // 0 when nothing is open. For an MP3 whose header does not give its length
    // this is an estimate until a background scan has counted the frames.
    std::int64_t LengthMs() const;
    // False while LengthMs is an estimate a scan has yet to replace (or one
    // that no scan could): no bound for the position, which may pass it.
    bool LengthKnown() const;
    // The volume of what plays, 0.0 (silent) to 1.0 (as decoded), clamped to
    // that; kept from one file to the next. A change in the sound server's
    // mixer is reported as Event::VolumeChanged and read here (a mixer may
    // go past 1.0, and that too is kept).
    void SetVolume(double volume);
    double Volume() const;
    // What the open file's tags say; empty when nothing is open.
    const Tags& FileTags() const noexcept { return tags_; }

private:
    // The open file's session; throws Error(NotOpen) when there is none.
    Session& OpenedSession() const;

    EventSink* sink_;
    std::unique_ptr<OutputFactory> outputs_;
    std::unique_ptr<Session> session_;
    Tags tags_;
    double volume_ = 1.0; // while nothing is open
};

} // namespace mci
