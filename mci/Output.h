#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace mci {

// The PCM layout everything between decoder and output agrees on:
// interleaved signed 16-bit samples in the machine's byte order.
struct Format {
    int rate = 0;     // frames per second
    int channels = 0; // samples per frame

    bool operator==(const Format&) const = default;
};

// Where an output takes its PCM from. Take is called on the output's own
// thread (the audio device callback): it never blocks, locks or allocates.
class PcmSource {
public:
    // Copies up to out.size() samples (whole frames) and returns how many it copied.
    virtual std::size_t Take(std::span<std::int16_t> out) noexcept = 0;

protected:
    ~PcmSource() = default;
};

// An open audio output, fed from a PcmSource. Calls on it are serialised by
// the player; none of them waits for decoding. While halted an output costs
// nothing: no device plays silence and nothing wakes up.
class Output {
public:
    virtual ~Output() = default;

    // Starts or continues taking PCM from the source.
    virtual void Start() = 0;
    // Stops taking PCM and falls silent at once. When Halt returns, no Take is
    // in progress and none starts before the next Start. Returns how many of
    // the frames taken will never be heard (dropped from the device's buffer),
    // so the player can go back to what the listener last heard.
    virtual std::int64_t Halt() = 0;
    // Why the device stopped working, once it has; nothing while it works.
    virtual std::optional<std::string> Failure() const = 0;
    // How many frames may sit in the device after the source handed them over,
    // so the end of playback is reported once they have been heard.
    virtual std::int64_t BufferedFrames() const = 0;
};

// Opens outputs. The player asks for one when playback starts and again after
// a device was lost; Open throws mci::Error of kind NoOutput when none can be had.
class OutputFactory {
public:
    virtual ~OutputFactory() = default;
    virtual std::unique_ptr<Output> Open(const Format& format, PcmSource& source) = 0;
};

} // namespace mci
