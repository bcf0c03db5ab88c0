#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

namespace mci {

// The PCM layout everything between decoder and output agrees on:
// interleaved signed 16-bit samples in the machine's byte order.
struct Format {
    int rate = 0;     // frames per second
    int channels = 0; // samples per frame

    bool operator==(const Format&) const = default;
};

// Where an output takes its PCM from.
//
// Threading: Take and OutputDrained are called on the output's own thread
// (the audio device's callback, libpulse's loop); VolumeChanged on whatever
// thread the output learns of the change on. None of them blocks, locks or
// allocates.
class PcmSource {
public:
    // Copies up to out.size() samples (whole frames) and returns how many it copied.
    virtual std::size_t Take(std::span<std::int16_t> out) noexcept = 0;
    // The output has played out everything it was given after a Drain.
    virtual void OutputDrained() noexcept = 0;
    // Someone else (the server's mixer) set the stream's volume, 0.0 to 1.0.
    virtual void VolumeChanged(double volume) noexcept = 0;

protected:
    ~PcmSource() = default;
};

// An open audio output, fed from a PcmSource.
//
// Threading: the player makes every call but UnheardFrames on its playback
// thread, one at a time, and none of them waits on a sound server for long:
// a server that stops answering shows in Failure, never as a call that hangs.
// UnheardFrames may be called from any thread at any time, also while
// another call runs. While halted an output costs nothing: no device plays
// silence and nothing wakes up.
class Output {
public:
    virtual ~Output() = default;

    // Starts or continues taking PCM from the source.
    virtual void Start() = 0;
    // Stops taking PCM and falls silent at once. When Halt returns, no Take is
    // in progress and none starts before the next Start.
    virtual void Halt() = 0;
    // After a Halt, how many of the frames taken since the last Start the
    // device played before it fell silent, where it can tell exactly (a sound
    // server that plays out what it has begun); nothing where it cannot.
    virtual std::optional<std::int64_t> PlayedBeforeHalt() const { return std::nullopt; }
    // Why the device stopped working, once it has; nothing while it works.
    virtual std::optional<std::string> Failure() const = 0;
    // Frames taken from the source that the listener has not heard yet, from
    // the device's own timing where it has one, else estimated. Never waits.
    virtual std::int64_t UnheardFrames() const = 0;
    // The source has given its last frame: play out what is held, and tell
    // the source once it has been (OutputDrained).
    virtual void Drain() = 0;
    // Whether everything taken since the last Start has been played out.
    virtual bool Drained() const = 0;
    // The stream's own volume, 0.0 (silent) to 1.0 (as decoded), on the server
    // where there is one, else applied to the samples. Never waits.
    virtual void SetVolume(double volume) noexcept = 0;
};

// Opens outputs. The player asks for one on its playback thread when playback
// starts and again after a device was lost; `name` is what the server's
// mixer shows for the stream (valid UTF-8). Open throws mci::Error of kind
// NoOutput when none can be had, or OutputNotAnswering when a sound server is
// there but does not answer in time (no other output would do better, as
// they go through it too). Once `cancel` is requested, Open gives up soon.
class OutputFactory {
public:
    virtual ~OutputFactory() = default;
    virtual std::unique_ptr<Output> Open(const Format& format, const std::string& name, PcmSource& source,
                                         std::stop_token cancel) = 0;
    // Readies what Open will need (a library to load), so that the first Open
    // is quick. Called on the thread that opens, when a file is opened; what
    // fails here is tried again, and reported, by Open.
    virtual void Prepare() noexcept {}
};

} // namespace mci
