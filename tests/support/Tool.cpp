#include "tests/support/Tool.h"

#include "tests/support/Wait.h"

#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

namespace test_support {
namespace {

// An encoder making a fixture of a few seconds is done in well under a second.
constexpr std::chrono::seconds kToolLimit(30);

} // namespace

int RunToolForStatus(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    std::string command;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
        command += (command.empty() ? "" : " ") + arg;
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        throw std::runtime_error("cannot start: " + command);
    }
    int status = 0;
    if (!WaitUntil([&] { return waitpid(pid, &status, WNOHANG) != 0; }, kToolLimit)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        throw std::runtime_error("still running after " + std::to_string(kToolLimit.count()) + " s: " + command);
    }
    if (!WIFEXITED(status))
        throw std::runtime_error("failed: " + command);
    return WEXITSTATUS(status);
}

void RunTool(const std::vector<std::string>& argv)
{
    if (RunToolForStatus(argv) != 0) {
        std::string command;
        for (const auto& arg : argv)
            command += (command.empty() ? "" : " ") + arg;
        throw std::runtime_error("failed: " + command);
    }
}

} // namespace test_support
