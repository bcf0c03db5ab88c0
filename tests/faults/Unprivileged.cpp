/*
 * Runs the current test a second time as an unprivileged user and turns the child's exit into a
 * ChildRun. The parent makes an output file, sets the mark in the environment and forks; the child
 * sends its output to that file, drops root and executes this same binary with a filter for the
 * one test. The parent waits, reads the file and removes it.
 */
#include "Unprivileged.h"

#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace faults {
namespace {

constexpr const char* kChildMark = "TOLVAR_FAULTS_UNPRIVILEGED";
constexpr uid_t kNobody = 65534;
constexpr int kCannotExec = 127;
constexpr auto kChildLimit = std::chrono::seconds(60);

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeNobodyAndRun(const char* output, const char* filter)
{
    // Opened while still root, since mkstemp gives access to the file's owner alone. The groups
    // are dropped before the user ID because after setuid the process may no longer change them.
    int fd = ::open(output, O_WRONLY | O_TRUNC);
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0 || ::dup2(fd, STDERR_FILENO) < 0 || ::chdir("/") != 0
        || ::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        ::_exit(kCannotExec);
    char* const argv[] = {const_cast<char*>("fault_tests"), const_cast<char*>(filter), nullptr};
    ::execv("/proc/self/exe", argv);
    ::_exit(kCannotExec);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

ChildRun RunAsNobodyWhenRoot()
{
    if (::geteuid() != 0 || std::getenv(kChildMark))
        return {};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    char output[] = "/tmp/tolvar-faults-child-XXXXXX";
    int fd = ::mkstemp(output);
    if (fd < 0)
        return {ChildRun::CannotRun, "no file for the child's output"};
    ::close(fd);
    ::setenv(kChildMark, "1", 1);
    // The filter and the mark are ready before the fork, as the child must not allocate memory or
    // change the environment.
    pid_t child = ::fork();
    if (child == 0)
        BecomeNobodyAndRun(output, filter.c_str());
    ::unsetenv(kChildMark);
    if (child < 0) {
        ::unlink(output);
        return {ChildRun::CannotRun, "fork failed"};
    }

    int status = 0;
    // waitpid gives 0 while the child runs. One killed at the limit ends by a signal and has no
    // exit code, so it falls through to Failed.
    if (!test_support::WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) != 0; }, kChildLimit)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    std::string text = ReadAll(output);
    ::unlink(output);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {ChildRun::Passed, text};
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotExec)
        return {ChildRun::CannotRun, "this test binary cannot be run as nobody (uid 65534)"};
    return {ChildRun::Failed, text};
}

} // namespace faults
