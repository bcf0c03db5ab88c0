#include "ToolProcess.h"

#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::chrono::seconds kToolLimit(30);

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeTool(char* const* argv, int output, std::optional<rlim_t> fileSizeLimit)
{
    if (::dup2(output, STDOUT_FILENO) < 0 || ::dup2(output, STDERR_FILENO) < 0)
        ::_exit(127);
    if (fileSizeLimit) {
        const rlimit limit{*fileSizeLimit, *fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
            ::_exit(127);
    }
    ::execv(argv[0], argv);
    ::_exit(127);
}

void ReadAvailable(int fd, std::string& output)
{
    char buffer[512];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
}

} // namespace

ToolRun RunBuildTool(const std::vector<std::string>& argv, std::optional<rlim_t> fileSizeLimit)
{
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for " + argv[0]);
    const pid_t pid = ::fork();
    if (pid == 0)
        BecomeTool(args.data(), pipeEnds[1], fileSizeLimit);
    ::close(pipeEnds[1]);
    if (pid < 0) {
        ::close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    ToolRun run{-1, ""};
    int status = 0;
    const auto exited = [&] {
        ReadAvailable(pipeEnds[0], run.output);
        return ::waitpid(pid, &status, WNOHANG) == pid;
    };
    const auto printed = [&] { return argv[0] + " printed: " + run.output; };
    const auto ended = test_support::WaitUntil({exited, printed, kToolLimit});
    if (!ended) {
        ADD_FAILURE() << ended.message();
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ReadAvailable(pipeEnds[0], run.output);
    ::close(pipeEnds[0]);
    if (WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}
