#include "tests/support/SoundServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/Fixtures.h"

extern char** environ;

namespace test_support {
namespace {

using namespace std::chrono_literals;

// Starts argv with stdout (when given) and stderr going to files, and with
// these variables added to the environment; -1 when it could not start.
pid_t Spawn(std::vector<std::string> args, const std::filesystem::path& out, const std::filesystem::path& err,
            std::vector<std::string> variables = {})
{
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    for (char** v = environ; *v; ++v)
        envp.push_back(*v);
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!out.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

void End(pid_t& pid, int signal)
{
    if (pid <= 0)
        return;
    ::kill(pid, signal);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// Runs a command to its end and gives what it printed.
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

} // namespace

PrivateSoundServer::PrivateSoundServer(std::filesystem::path dir) : dir_(std::move(dir)) {}

PrivateSoundServer::~PrivateSoundServer() { Stop(); }

bool PrivateSoundServer::Start()
{
    std::filesystem::create_directories(dir_ / "runtime");
    std::ofstream(dir_ / "server.pa") << "load-module module-null-sink sink_name=speakers rate=44100 channels=2\n"
                                      << "load-module module-native-protocol-unix auth-anonymous=1 socket="
                                      << (dir_ / "native").string() << "\n";
    pid_ = Spawn({"pulseaudio", "-n", "-F", (dir_ / "server.pa").string(), "--daemonize=no", "--exit-idle-time=-1",
                  "--use-pid-file=no", "--log-target=stderr", "--log-level=error"},
                 {}, dir_ / "server.log",
                 // Its state and runtime files stay in dir, apart from any other server's.
                 {"HOME=" + dir_.string(), "XDG_RUNTIME_DIR=" + (dir_ / "runtime").string(),
                  "XDG_CONFIG_HOME=" + (dir_ / "config").string()});
    if (pid_ <= 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Output("PULSE_SERVER=" + address() + " pactl info 2>/dev/null").find("Server Name") != std::string::npos)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

void PrivateSoundServer::Stop()
{
    End(pid_, SIGKILL);
    std::filesystem::remove(dir_ / "native");
}

std::string PrivateSoundServer::address() const { return "unix:" + (dir_ / "native").string(); }

std::vector<std::string> PrivateSoundServer::Streams() const
{
    std::vector<std::string> streams;
    const std::string listing = Output("PULSE_SERVER=" + address() + " pactl list sink-inputs 2>/dev/null");
    for (std::size_t at = listing.find("Corked: "); at != std::string::npos; at = listing.find("Corked: ", at + 1))
        streams.push_back(listing.compare(at + 8, 3, "yes") == 0 ? "corked" : "live");
    return streams;
}

MonitorRecording::MonitorRecording(const PrivateSoundServer& server, std::filesystem::path file)
    : file_(std::move(file))
{
    const std::string address = "--server=" + server.address();
    pid_ = Spawn({"parec", address, "-d", "speakers.monitor", "--raw", "--format=s16le", "--rate=44100",
                  "--channels=2", "--latency-msec=20"},
                 file_, file_.string() + ".log");
    // An idle null sink runs on long ticks until a recorder at low latency
    // has been with it a while: recording starts once sound arrives steadily.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    const auto recorded = [this] {
        std::error_code error;
        return std::filesystem::file_size(file_, error) >= 4 * 44100 / 5;
    };
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline && !recorded())
        std::this_thread::sleep_for(10ms);
}

MonitorRecording::~MonitorRecording() { End(pid_, SIGTERM); }

std::vector<std::int16_t> MonitorRecording::Stop()
{
    End(pid_, SIGTERM);
    const auto bytes = ReadBytes(file_);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

} // namespace test_support
