#include "tests/support/Unprivileged.h"

#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test_support {
namespace {

constexpr const char* kChildMark = "TOLVAR_TEST_UNPRIVILEGED";
constexpr uid_t kNobody = 65534;
constexpr int kCannotExec = 127;

namespace fs = std::filesystem;

struct ChildRun {
    enum Outcome { NotNeeded, Passed, Skipped, Failed, CannotRun } outcome = NotNeeded;
    std::string detail; // the child's output, or why it could not run
};

// A link where /tmp is on the build's file system, a copy where it is not.
void LinkOrCopy(const fs::path& from, const fs::path& to)
{
    std::error_code linked;
    fs::create_hard_link(from, to, linked);
    if (linked)
        fs::copy_file(from, to);
}

// The test program and the modules it loads from beside it, linked into a
// directory nobody can enter, so that a build under one nobody cannot (a
// clone in a `mktemp -d` directory) still runs and finds its modules.
class StagedProgram {
public:
    StagedProgram()
    {
        char root[] = "/tmp/tolvar-unprivileged-XXXXXX";
        if (!::mkdtemp(root))
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        root_.path = root;
        fs::permissions(root_.path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        const fs::path program = fs::read_symlink("/proc/self/exe");
        fs::create_directories(root_.path / "bin");
        program_ = (root_.path / "bin" / program.filename()).string();
        LinkOrCopy(program, program_);
        const fs::path modules = program.parent_path() / ".." / TOLVAR_MODULE_DIR;
        if (!fs::is_directory(modules))
            return;
        fs::create_directories(root_.path / TOLVAR_MODULE_DIR);
        for (const fs::directory_entry& module : fs::directory_iterator(modules))
            LinkOrCopy(module.path(), root_.path / TOLVAR_MODULE_DIR / module.path().filename());
    }

    const char* Program() const { return program_.c_str(); }

private:
    // Removed with the program, or when staging it fails half-way.
    struct RemovedTree {
        fs::path path;
        RemovedTree() = default;
        RemovedTree(const RemovedTree&) = delete;
        RemovedTree& operator=(const RemovedTree&) = delete;
        ~RemovedTree()
        {
            std::error_code ignored;
            if (!path.empty())
                fs::remove_all(path, ignored);
        }
    };
    RemovedTree root_;
    std::string program_;
};

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeNobodyAndRun(const char* program, const char* output, const char* filter)
{
    int fd = ::open(output, O_WRONLY | O_TRUNC);
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0 || ::dup2(fd, STDERR_FILENO) < 0 || ::chdir("/") != 0 ||
        ::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        ::_exit(kCannotExec);
    char* const argv[] = {const_cast<char*>("unprivileged-test"), const_cast<char*>(filter), nullptr};
    ::execve(program, argv, environ);
    ::_exit(kCannotExec);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

ChildRun Outcome(int status, std::string text)
{
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotExec)
        return {ChildRun::CannotRun, "the test program cannot be run as nobody (uid 65534)"};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {ChildRun::Failed, std::move(text)};
    if (text.find("[  SKIPPED ]") != std::string::npos)
        return {ChildRun::Skipped, std::move(text)};
    return {ChildRun::Passed, std::move(text)};
}

ChildRun RunAsNobodyWhenRoot(std::chrono::seconds limit)
{
    if (::geteuid() != 0 || std::getenv(kChildMark))
        return {};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    char output[] = "/tmp/tolvar-unprivileged-XXXXXX";
    const int fd = ::mkstemp(output);
    if (fd < 0)
        return {ChildRun::CannotRun, "no file for the child's output"};
    ::close(fd);
    std::unique_ptr<StagedProgram> staged;
    try {
        staged = std::make_unique<StagedProgram>();
    } catch (const std::exception& error) {
        ::unlink(output);
        return {ChildRun::CannotRun, std::string("cannot stage the test program for nobody: ") + error.what()};
    }
    ::setenv(kChildMark, "1", 1);
    const pid_t child = ::fork();
    if (child == 0)
        BecomeNobodyAndRun(staged->Program(), output, filter.c_str());
    ::unsetenv(kChildMark);
    if (child < 0) {
        ::unlink(output);
        return {ChildRun::CannotRun, "fork failed"};
    }

    int status = 0;
    if (!WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) != 0; }, limit)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    std::string text = ReadAll(output);
    ::unlink(output);
    return Outcome(status, std::move(text));
}

void Skip(const std::string& why) { GTEST_SKIP() << why; }

} // namespace

bool RanAsNobody(std::chrono::seconds limit)
{
    const ChildRun child = RunAsNobodyWhenRoot(limit);
    switch (child.outcome) {
    case ChildRun::NotNeeded: return false;
    case ChildRun::Passed: break;
    case ChildRun::Skipped: Skip("skipped as nobody:\n" + child.detail); break;
    case ChildRun::Failed: ADD_FAILURE() << "as nobody:\n" << child.detail; break;
    case ChildRun::CannotRun: ADD_FAILURE() << "run as root, whom permissions do not stop, and " << child.detail; break;
    }
    return true;
}

} // namespace test_support
