#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "mci/Output.h"

struct pa_stream;

namespace mci {

class PulseConnection;

// One playback stream on the sound server, fed from a PcmSource.
//
// The server asks for data on the connection's thread (Write); a stream that
// is started answers each request with what the source has, in one large
// block, and with silence only when the source has run dry. Halted, the stream is
// corked and emptied: the server plays nothing and asks for nothing more.
// Start, Halt and the destructor take the connection's lock, so once Halt
// returns no Write is running and none takes from the source.
class PulseStream final : public Output {
public:
    // Throws Error(NoOutput) when the server refuses the stream.
    PulseStream(std::shared_ptr<PulseConnection> connection, const Format& format, PcmSource& source);
    ~PulseStream() override;
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    void Start() override;
    std::int64_t Halt() override;
    std::optional<std::string> Failure() const override;
    std::int64_t BufferedFrames() const override;

private:
    static void OnStateChange(pa_stream* stream, void* self);
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void OnDone(pa_stream* stream, int success, void* self);

    void Write(std::size_t bytes);
    std::int64_t UnheardFrames() const;

    const std::shared_ptr<PulseConnection> connection_;
    const Format format_;
    PcmSource& source_;
    pa_stream* stream_ = nullptr;
    // Guarded by the connection's lock.
    bool taking_ = false;
    std::int64_t trailing_silence_ = 0; // frames of silence written since the last sound
    std::atomic<bool> failed_{false};
};

} // namespace mci
