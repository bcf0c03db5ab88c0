// Through a real sound server: a private PulseAudio daemon with a null sink,
// started and stopped by the test. Losing the server mid-play is a lost
// output; once it is back, Play works again.

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/mci/PlayerHarness.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

using namespace mci_test;
namespace ts = test_support;

// A PulseAudio daemon of this test's own, listening on a socket in dir.
class PrivatePulseServer {
public:
    explicit PrivatePulseServer(const std::filesystem::path& dir) : dir_(dir), socket_(dir / "native") {}
    ~PrivatePulseServer() { Stop(); }

    bool Start()
    {
        std::filesystem::create_directories(dir_ / "runtime");
        std::ofstream(dir_ / "server.pa")
            << "load-module module-null-sink sink_name=silent\n"
            << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << socket_.string() << "\n";
        const std::string config = (dir_ / "server.pa").string();
        std::vector<std::string> args = {"pulseaudio",
                                         "-n",
                                         "-F",
                                         config,
                                         "--daemonize=no",
                                         "--exit-idle-time=-1",
                                         "--use-pid-file=no",
                                         "--log-target=stderr",
                                         "--log-level=error"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir_ / "server.log").c_str(), O_WRONLY | O_CREAT,
                                         0600);
        const int failed = posix_spawnp(&pid_, "pulseaudio", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) {
            pid_ = -1;
            return false;
        }
        return WaitUntil([&] { return std::filesystem::exists(socket_); }, 10s);
    }

    void Stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        std::filesystem::remove(socket_);
    }

    std::string address() const { return "unix:" + socket_.string(); }

private:
    std::filesystem::path dir_;
    std::filesystem::path socket_;
    pid_t pid_ = -1;
};

// A server that has just started may not take clients yet: Play until it does, as a user would.
bool PlayOnceTheServerAnswers(mci::Player& player)
{
    return WaitUntil(
        [&] {
            try {
                player.Play();
                return true;
            } catch (const mci::Error&) {
                return false;
            }
        },
        10s);
}

TEST(PulseAudio, LostServerStopsPlaybackAndPlayWorksWhenItIsBack)
{
    ts::TempDir dir;
    PrivatePulseServer server(dir.path());
    ScopedEnv runtime("XDG_RUNTIME_DIR", (dir / "runtime").string());
    ScopedEnv home("HOME", dir.path().string());
    ScopedEnv address("PULSE_SERVER", server.address());
    ScopedEnv driver("SDL_AUDIODRIVER", "pulseaudio");
    if (!server.Start())
        GTEST_SKIP() << "no PulseAudio server could be started here";

    RecordingSink events;
    mci::Player player(&events);
    player.Open(ts::MakeMp3(dir.path(), "a.mp3", {440.0, 3.0, 44100, 2, 0.5}).string());
    ASSERT_TRUE(PlayOnceTheServerAnswers(player));
    ASSERT_TRUE(WaitUntil([&] { return player.PositionMs() > 100; })) << "the server takes no sound";

    server.Stop();
    const auto lost = events.Next();
    ASSERT_TRUE(lost);
    EXPECT_STREQ(EventName(lost->event), EventName(mci::Event::OutputLost));
    EXPECT_EQ(player.GetMode(), mci::Mode::Stopped);
    EXPECT_THROW(player.Play(), mci::Error);

    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(PlayOnceTheServerAnswers(player));
    EXPECT_EQ(player.GetMode(), mci::Mode::Playing);
    const auto end = events.Next();
    ASSERT_TRUE(end);
    EXPECT_STREQ(EventName(end->event), EventName(mci::Event::EndOfMedia));
    EXPECT_EQ(player.PositionMs(), 3000);
}

} // namespace
