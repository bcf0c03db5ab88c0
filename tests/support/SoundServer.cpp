#include "tests/support/SoundServer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/Fixtures.h"

extern char** environ;

namespace test_support {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kStartLimit = 15s;

// What a server process must not take from the test's own environment: it
// would reach another server, or the test's display.
const std::vector<std::string> kForeign = {
    "PULSE_SERVER",     "PULSE_RUNTIME_PATH",       "PULSE_STATE_PATH",       "PULSE_CONFIG_PATH",
    "PIPEWIRE_REMOTE",  "PIPEWIRE_RUNTIME_DIR",     "PIPEWIRE_CONFIG_DIR",    "PIPEWIRE_CONFIG_NAME",
    "PIPEWIRE_LATENCY", "PIPEWIRE_DEBUG",           "WIREPLUMBER_CONFIG_DIR", "DISPLAY",
    "WAYLAND_DISPLAY",  "DBUS_SESSION_BUS_ADDRESS",
};

// A program's full path from PATH, found before forking (nothing that may
// allocate runs in the child); empty when it is not there.
std::string Which(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// The environment of a server's process: the test's own, less the names in
// `unset` and those `set` gives (NAME=value), then those of `set`.
std::vector<std::string> Environment(const std::vector<std::string>& set, const std::vector<std::string>& unset)
{
    std::vector<std::string> names = unset;
    for (const auto& variable : set)
        names.push_back(variable.substr(0, variable.find('=')));
    std::vector<std::string> environment;
    for (char** v = environ; *v; ++v) {
        const std::string_view entry(*v);
        if (std::find(names.begin(), names.end(), entry.substr(0, entry.find('='))) == names.end())
            environment.emplace_back(entry);
    }
    environment.insert(environment.end(), set.begin(), set.end());
    return environment;
}

// The null-terminated array exec takes, pointing into strings.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& string : strings)
        pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

// What a child does between fork and exec: only async-signal-safe calls (the
// test program may have threads), so everything is prepared before the fork.
struct Exec {
    std::string program;
    std::vector<char*> argv;
    std::vector<char*> envp;
    std::string out_file;
    int out_flags;
    std::string err_file;
    pid_t parent;

    [[noreturn]] void Run() const
    {
        // Killed with the thread that started it, and not started for a parent already gone.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        for (int signal = 1; signal < NSIG; ++signal)
            ::sigaction(signal, &plain, nullptr);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(out_file.c_str(), out_flags, 0600);
        const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (in < 0 || out < 0 || err < 0)
            ::_exit(127);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        // Nothing of the test's (its sockets to the server, its pipes) stays open in a server.
        ::close_range(3, ~0U, 0);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
};

// Starts args with stdout and stderr going to files (stdout to err's file when
// out is empty), the variables of `set` added to the environment and those
// of `unset` left out of it; -1 when it could not start. The child is killed
// when the thread that started it ends (PR_SET_PDEATHSIG), so a test program
// that dies leaves no server behind.
pid_t Spawn(std::vector<std::string> args, const fs::path& out, const fs::path& err,
            const std::vector<std::string>& set = {}, const std::vector<std::string>& unset = {})
{
    std::vector<std::string> environment = Environment(set, unset);
    const Exec exec{Which(args.at(0)),
                    Pointers(args),
                    Pointers(environment),
                    (out.empty() ? err : out).string(),
                    out.empty() ? O_WRONLY | O_CREAT | O_APPEND : O_WRONLY | O_CREAT | O_TRUNC,
                    err.string(),
                    ::getpid()};
    if (exec.program.empty())
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0)
        exec.Run();
    return pid; // -1 when the fork failed
}

void End(pid_t& pid, int signal)
{
    if (pid <= 0)
        return;
    ::kill(pid, signal);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// Still running (or stopped); a child that ended is left for End to reap.
bool Alive(pid_t pid)
{
    if (pid <= 0)
        return false;
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Runs a shell command to its end and gives what it printed.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// pactl on this server, with a deadline: a frozen server must not hang the test.
std::string Pactl(const std::string& address, const std::string& arguments)
{
    return Output("timeout 5 pactl --server=" + Quoted(address) + " " + arguments + " 2>&1");
}

std::string Tail(const fs::path& file, std::size_t lines)
{
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    std::string text;
    for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
        text += "    " + all[i] + "\n";
    return text;
}

std::uintmax_t FileSize(const fs::path& file)
{
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return error ? 0 : size;
}

// The graph runs at the sink's rate, so nothing is resampled on the way to
// the monitor, and in periods of 2048 frames (46 ms, what a desktop's graph
// runs at with a player alone): a recorder at low latency would otherwise
// bring it down to 512, and on a loaded machine a period missed now and then
// drops 512 frames of the player's sound. The session manager loads no
// device of the machine's.
void WritePipeWireConfiguration(const fs::path& config)
{
    fs::create_directories(config / "pipewire/pipewire.conf.d");
    std::ofstream(config / "pipewire/pipewire.conf.d/50-tests.conf") << "context.properties = {\n"
                                                                     << "    default.clock.rate = 44100\n"
                                                                     << "    default.clock.allowed-rates = [ 44100 ]\n"
                                                                     << "    default.clock.min-quantum = 2048\n"
                                                                     << "}\n";
    fs::create_directories(config / "wireplumber/main.lua.d");
    std::ofstream(config / "wireplumber/main.lua.d/51-tests.lua") << "alsa_monitor.enabled = false\n"
                                                                  << "v4l2_monitor.enabled = false\n"
                                                                  << "libcamera_monitor.enabled = false\n";
    fs::create_directories(config / "wireplumber/bluetooth.lua.d");
    std::ofstream(config / "wireplumber/bluetooth.lua.d/51-tests.lua") << "bluez_monitor.enabled = false\n";
}

const std::vector<std::string> kPulseAudioPrograms = {"pulseaudio", "pactl", "parec"};
const std::vector<std::string> kPipeWirePrograms = {"pipewire",    "wireplumber", "pipewire-pulse",
                                                    "dbus-daemon", "pactl",       "parec"};

} // namespace

const char* ServerName(ServerKind kind)
{
    switch (kind) {
    case ServerKind::PulseAudio: return "PulseAudio";
    case ServerKind::PipeWire: return "PipeWire";
    }
    return "?";
}

std::vector<std::string> MissingPrograms(ServerKind kind)
{
    std::vector<std::string> missing;
    for (const auto& program : kind == ServerKind::PipeWire ? kPipeWirePrograms : kPulseAudioPrograms)
        if (Which(program).empty())
            missing.push_back(program);
    return missing;
}

PrivateSoundServer::PrivateSoundServer(std::filesystem::path dir) : PrivateSoundServer(std::move(dir), Options{}) {}

PrivateSoundServer::PrivateSoundServer(std::filesystem::path dir, Options options)
    : dir_(std::move(dir)), options_(options)
{
}

PrivateSoundServer::~PrivateSoundServer() { Stop(); }

bool PrivateSoundServer::Start()
{
    Stop();
    fs::create_directories(dir_);
    fs::create_directories(dir_ / "runtime");
    fs::permissions(dir_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    const bool started = options_.kind == ServerKind::PipeWire ? StartPipeWire() : StartPulseAudio();
    if (!started)
        Stop();
    return started;
}

bool PrivateSoundServer::Answers() const
{
    const std::string info = Pactl(address(), "info");
    if (info.find("Server Name") == std::string::npos)
        return false;
    // PipeWire's session manager makes the sink the default one once it has
    // seen it: only then is a new stream linked to it.
    return !options_.sink || options_.kind == ServerKind::PulseAudio ||
           info.find("Default Sink: speakers\n") != std::string::npos;
}

bool PrivateSoundServer::StartPulseAudio()
{
    std::ofstream pa(dir_ / "server.pa");
    if (options_.sink)
        pa << "load-module module-null-sink sink_name=speakers rate=44100 channels=2\n";
    pa << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << (dir_ / "native").string() << "\n";
    pa.close();
    pulse_pid_ = Spawn({"pulseaudio", "-n", "-F", (dir_ / "server.pa").string(), "--daemonize=no",
                        "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr", "--log-level=error"},
                       {}, dir_ / "server.log",
                       // Its state and runtime files stay in dir, apart from any other server's.
                       {"HOME=" + dir_.string(), "XDG_RUNTIME_DIR=" + (dir_ / "runtime").string(),
                        "XDG_CONFIG_HOME=" + (dir_ / "config").string()},
                       kForeign);
    if (pulse_pid_ <= 0)
        return false;
    pids_.push_back(pulse_pid_);
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline && Alive(pulse_pid_)) {
        if (Answers())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

bool PrivateSoundServer::StartPipeWire()
{
    WritePipeWireConfiguration(dir_ / "config");
    const std::string bus = "unix:path=" + (dir_ / "bus").string();
    const std::vector<std::string> env = {
        "HOME=" + dir_.string(),
        "XDG_RUNTIME_DIR=" + (dir_ / "runtime").string(),
        "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
        "XDG_STATE_HOME=" + (dir_ / "state").string(),
        "XDG_DATA_HOME=" + (dir_ / "data").string(),
        "DBUS_SESSION_BUS_ADDRESS=" + bus,
    };
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    const auto await = [&](const auto& done, pid_t pid) {
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline || !Alive(pid))
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    };
    const auto start = [&](std::vector<std::string> args, const std::string& log) {
        const pid_t pid = Spawn(args, {}, dir_ / log, env, kForeign);
        if (pid > 0)
            pids_.push_back(pid);
        return pid;
    };

    // A session bus of its own, for wireplumber.
    const pid_t bus_pid =
        start({"dbus-daemon", "--session", "--address=" + bus, "--nofork", "--nopidfile"}, "dbus.log");
    if (bus_pid <= 0 || !await([&] { return fs::exists(dir_ / "bus"); }, bus_pid))
        return false;
    const pid_t pipewire = start({"pipewire"}, "pipewire.log");
    if (pipewire <= 0 || !await([&] { return fs::exists(dir_ / "runtime/pipewire-0"); }, pipewire))
        return false;
    if (start({"wireplumber"}, "wireplumber.log") <= 0)
        return false;
    pulse_pid_ = start({"pipewire-pulse"}, "pipewire-pulse.log");
    if (pulse_pid_ <= 0)
        return false;
    const auto answers = [&] { return Pactl(address(), "info").find("Server Name") != std::string::npos; };
    if (!await(answers, pulse_pid_))
        return false;
    if (options_.sink) {
        const std::string loaded =
            Pactl(address(), "load-module module-null-sink sink_name=speakers rate=44100 channels=2");
        if (loaded.find_first_not_of("0123456789\n") != std::string::npos) {
            std::ofstream(dir_ / "pipewire-pulse.log", std::ios::app) << "load-module: " << loaded;
            return false;
        }
    }
    return await([&] { return Answers(); }, pulse_pid_);
}

void PrivateSoundServer::Stop()
{
    // The last started first: the pulse server before the graph it speaks for.
    for (auto pid = pids_.rbegin(); pid != pids_.rend(); ++pid)
        End(*pid, SIGKILL);
    pids_.clear();
    pulse_pid_ = -1;
    std::error_code ignored;
    fs::remove(dir_ / "native", ignored);
    fs::remove(dir_ / "bus", ignored);
    // Its sockets, locks and pid files: a server started again finds none.
    for (const auto& entry : fs::directory_iterator(dir_ / "runtime", ignored))
        fs::remove_all(entry.path(), ignored);
}

void PrivateSoundServer::Freeze()
{
    if (pulse_pid_ > 0)
        ::kill(pulse_pid_, SIGSTOP);
}

void PrivateSoundServer::Thaw()
{
    if (pulse_pid_ > 0)
        ::kill(pulse_pid_, SIGCONT);
}

std::string PrivateSoundServer::address() const
{
    return "unix:" + (options_.kind == ServerKind::PipeWire ? dir_ / "runtime/pulse/native" : dir_ / "native").string();
}

std::vector<std::string> PrivateSoundServer::Streams() const
{
    std::vector<std::string> streams;
    const std::string listing = Pactl(address(), "list sink-inputs");
    for (std::size_t at = listing.find("Corked: "); at != std::string::npos; at = listing.find("Corked: ", at + 1))
        streams.push_back(listing.compare(at + 8, 3, "yes") == 0 ? "corked" : "live");
    return streams;
}

std::string PrivateSoundServer::AskPactl(const std::string& arguments) const { return Pactl(address(), arguments); }

std::string PrivateSoundServer::Log() const
{
    std::string text;
    for (const char* log : {"server.log", "dbus.log", "pipewire.log", "wireplumber.log", "pipewire-pulse.log"})
        if (fs::exists(dir_ / log))
            text += std::string(log) + ":\n" + Tail(dir_ / log, 10);
    return text.empty() ? "(no log)" : text;
}

MonitorRecording::MonitorRecording(const PrivateSoundServer& server, std::filesystem::path file)
    : file_(std::move(file)), tail_(server.Kind() == ServerKind::PipeWire ? 3000ms : 200ms)
{
    pid_ = Spawn({"parec", "--server=" + server.address(), "-d", "speakers.monitor", "--raw", "--format=s16le",
                  "--rate=44100", "--channels=2", "--latency-msec=20"},
                 file_, file_.string() + ".log", {}, kForeign);
    // An idle null sink runs on long ticks until a recorder at low latency
    // has been with it a while: recording starts once sound arrives steadily.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (Alive(pid_) && std::chrono::steady_clock::now() < deadline && FileSize(file_) < 4 * 44100 / 5)
        std::this_thread::sleep_for(10ms);
}

MonitorRecording::~MonitorRecording() { End(pid_, SIGTERM); }

std::vector<std::int16_t> MonitorRecording::Stop()
{
    // The file grows at the pace of the sink: once it holds tail_ more than
    // now, it holds all the sink played until now, however late it was handed over.
    const std::uintmax_t wanted = FileSize(file_) + static_cast<std::uintmax_t>(4 * 44100 * tail_.count() / 1000);
    const auto deadline = std::chrono::steady_clock::now() + tail_ + 10s;
    while (Alive(pid_) && std::chrono::steady_clock::now() < deadline && FileSize(file_) < wanted)
        std::this_thread::sleep_for(10ms);
    End(pid_, SIGTERM);
    const auto bytes = ReadBytes(file_);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

} // namespace test_support
