#include "tests/support/Tool.h"

#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

namespace test_support {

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
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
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
