#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test_support {

// The sound servers a test plays through. Both speak the pulse protocol: a
// PulseAudio daemon, or PipeWire with its pulse server (pipewire-pulse) and
// its session manager (wireplumber), as a Debian 12 desktop has it.
enum class ServerKind { PulseAudio, PipeWire };
// "PulseAudio", "PipeWire".
const char* ServerName(ServerKind kind);
// The programs a server of that kind needs that are not on PATH: empty where
// it can be started (scripts/install-deps.sh installs them all).
std::vector<std::string> MissingPrograms(ServerKind kind);

// A sound server of the test's own, with one null sink ("speakers", 44.1 kHz
// stereo, the clock of a PipeWire server at 44.1 kHz too, so nothing is
// resampled), reached only by its socket in dir. Everything it keeps (its
// runtime directory, configuration, state, PipeWire's session bus) is in dir,
// apart from any other server's, so tests running side by side never meet.
// PipeWire's server loads no device: it never touches the machine's sound cards.
//
// Every process it started is killed when it goes (also when the test fails),
// as a crashed server would be; and with the thread that started it, should
// the test program itself end by a signal.
class PrivateSoundServer {
public:
    struct Options {
        ServerKind kind = ServerKind::PulseAudio;
        // false: no sink at all, so the server refuses playback streams
        // (PulseAudio). PipeWire refuses none: its session manager then makes
        // a sink of its own ("auto_null", 48 kHz) and the stream plays there.
        bool sink = true;
    };

    // As (dir, Options{}): a default argument of a class's own nested type
    // with member initializers is not yet complete where it would be needed.
    explicit PrivateSoundServer(std::filesystem::path dir);
    PrivateSoundServer(std::filesystem::path dir, Options options);
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // False when it could not be started or did not answer (with its sink the
    // default one) within 15 s; Log() then tells why. Again after Stop: a new
    // server at the same address.
    bool Start();
    // Kills every process of the server, frozen or not.
    void Stop();

    // SIGSTOP / SIGCONT to the process that answers the pulse protocol
    // (pulseaudio, or pipewire-pulse), to play a server that stops answering.
    void Freeze();
    void Thaw();

    ServerKind Kind() const { return options_.kind; }
    // For PULSE_SERVER.
    std::string address() const;
    // The streams that play on the server now, one entry each: "corked" or "live".
    std::vector<std::string> Streams() const;
    // What `pactl ARGUMENTS` prints against this server (its errors too), as the mixer would do it.
    std::string AskPactl(const std::string& arguments) const;
    // The last lines the server's processes wrote, for a failure message.
    std::string Log() const;

private:
    bool StartPulseAudio();
    bool StartPipeWire();
    bool Answers() const;

    std::filesystem::path dir_;
    Options options_;
    std::vector<pid_t> pids_; // in the order started
    pid_t pulse_pid_ = -1;    // the one of them that speaks the pulse protocol
};

// What the server's sink plays from now on, recorded at its monitor as raw
// 44.1 kHz stereo 16-bit samples, until Stop or the end of the object.
class MonitorRecording {
public:
    MonitorRecording(const PrivateSoundServer& server, std::filesystem::path file);
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Stops recording once what the sink played until this call has reached
    // the file, and gives what was recorded. A recorder at a PipeWire monitor
    // is handed the sound up to a second or more late, and what it has not
    // been handed when it ends is lost: there it records on for a few seconds
    // of sound (PulseAudio: 200 ms), each wait with a deadline.
    std::vector<std::int16_t> Stop();

private:
    std::filesystem::path file_;
    std::chrono::milliseconds tail_;
    pid_t pid_ = -1;
};

} // namespace test_support
