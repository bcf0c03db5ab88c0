#include "tests/support/ThreadActivity.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace test_support {
namespace {

// What the kernel counts of a thread: its CPU time in clock ticks, and how
// often it was switched to another (it went to sleep, or was preempted). A
// thread that wakes once adds a switch; one that spins adds CPU time.
struct Activity {
    long long ticks = 0;
    long long switches = 0;
    bool operator==(const Activity&) const = default;
};

// By name and thread id.
using Activities = std::map<std::string, Activity>;

Activity ActivityOf(const std::filesystem::path& task)
{
    Activity activity;
    std::string stat;
    std::getline(std::ifstream(task / "stat"), stat);
    // Fields after the name, which is in parentheses and may hold spaces: state is the 3rd, utime the 14th.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index >= 14)
            activity.ticks += std::stoll(field);
    }
    std::ifstream status(task / "status");
    for (std::string line; std::getline(status, line);) {
        if (line.find("ctxt_switches:") != std::string::npos)
            activity.switches += std::stoll(line.substr(line.find(':') + 1));
    }
    return activity;
}

Activities ThreadsNamed(const std::string& prefix)
{
    Activities found;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name.rfind(prefix, 0) == 0)
            found[name + " (" + task.path().filename().string() + ")"] = ActivityOf(task.path());
    }
    return found;
}

// The threads that ran between two readings, and how much; a thread that
// came or went counts as one that ran.
std::string Woken(const Activities& before, const Activities& after)
{
    std::ostringstream woken;
    for (const auto& [thread, now] : after) {
        const auto was = before.find(thread);
        if (was == before.end())
            woken << thread << " started; ";
        else if (!(was->second == now))
            woken << thread << " was switched " << now.switches - was->second.switches << " times and ran "
                  << now.ticks - was->second.ticks << " ticks; ";
    }
    for (const auto& [thread, was] : before) {
        if (!after.contains(thread))
            woken << thread << " ended; ";
    }
    return woken.str();
}

} // namespace

testing::AssertionResult SettlesAsleep(const std::string& prefix, std::chrono::milliseconds quiet,
                                       std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string woken = "nothing read yet";
    Activities before = ThreadsNamed(prefix);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(quiet);
        const Activities after = ThreadsNamed(prefix);
        woken = Woken(before, after);
        if (woken.empty())
            return testing::AssertionSuccess();
        before = after;
    }
    return testing::AssertionFailure() << "threads named " << prefix << "* still ran after " << limit.count()
                                       << " ms: " << woken;
}

} // namespace test_support
