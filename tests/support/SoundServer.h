#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test_support {

// A PulseAudio daemon of the test's own, with one null sink ("speakers",
// 44.1 kHz stereo, so nothing is resampled), reached only by its socket in
// dir. Killed when it goes, as a crashed server would be.
class PrivateSoundServer {
public:
    explicit PrivateSoundServer(std::filesystem::path dir);
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // False when no daemon could be started or it did not answer within 10 s.
    bool Start();
    void Stop();

    // For PULSE_SERVER.
    std::string address() const;
    // The streams that play on the sink now, one entry each: "corked" or "live".
    std::vector<std::string> Streams() const;

private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
};

// What the server's sink plays from now on, recorded at its monitor as raw
// 44.1 kHz stereo 16-bit samples, until Stop or the end of the object.
class MonitorRecording {
public:
    MonitorRecording(const PrivateSoundServer& server, std::filesystem::path file);
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Stops recording and gives what was recorded.
    std::vector<std::int16_t> Stop();

private:
    std::filesystem::path file_;
    pid_t pid_ = -1;
};

} // namespace test_support
