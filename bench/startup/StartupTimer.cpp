// startup_timer RUNS PLAYER BARE
// Times, for each program, how long it takes from fork/exec to the first
// top-level window of that process being mapped on the X server, and the CPU
// it spent until then (all its threads, user and system), RUNS times each in
// turn (after one unmeasured warm-up each), and prints the medians and their
// ratios against the limits. Each child runs in the current directory and is
// killed once its window is up; its CPU is what the kernel counted when it
// was reaped.

#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kWallLimit = 1.10;
constexpr double kCpuLimit = 1.20;
// The message at the end of TimeToWindow spells this out as "20 s", so change both together.
constexpr auto kGiveUp = std::chrono::seconds(20);
using Clock = std::chrono::steady_clock;

// Owns the X connection, hence no copying: a second owner would disconnect it twice. The
// constructor subscribes to the root's children before any program is started, so no new top-level
// window goes unnoticed.
class Connection {
public:
    Connection() : c_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c_))
            throw std::runtime_error("cannot connect to the X server named by DISPLAY");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        pidAtom_ = Intern("_NET_WM_PID");
        Watch(root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }
    ~Connection() { xcb_disconnect(c_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* get() const { return c_; }
    xcb_window_t Root() const { return root_; }

    // Replaces the event mask this client had on the window. The flush matters: the request would
    // otherwise wait in the buffer while TimeToWindow sleeps in select.
    void Watch(xcb_window_t window, uint32_t mask)
    {
        xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }

    // Empty when the property is missing, has another type or the window is already gone. One
    // 32-bit unit is asked for, and the length comes back in bytes, hence the 4.
    std::optional<pid_t> PidOf(xcb_window_t window)
    {
        auto cookie = xcb_get_property(c_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(c_, cookie, nullptr);
        std::optional<pid_t> pid;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
        std::free(reply);
        return pid;
    }

    // Viewable means that the window and all its ancestors are mapped, so a window inside a frame
    // that is still unmapped does not count yet.
    bool Viewable(xcb_window_t window)
    {
        auto* reply = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
        bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

private:
    // The 0 asks the server to create the atom if nobody has used the name yet.
    xcb_atom_t Intern(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr);
        xcb_atom_t atom = XCB_ATOM_NONE;
        if (reply)
            atom = reply->atom;
        std::free(reply);
        return atom;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0;
};

pid_t Spawn(const char* program)
{
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The children's chatter would drown the figures.
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // Runs the path as given, without a PATH search. If that fails, the child leaves through
        // _exit, which does not flush the stdio buffers copied from the parent, and TimeToWindow
        // sees it end before showing a window.
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

double Milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

// Ends the child and returns the CPU it used, in milliseconds.
double Reap(pid_t pid)
{
    kill(pid, SIGKILL);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    return Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
}

struct Turn {
    double wallMs, cpuMs;
};

// A window manager reparents top-level windows, so their MapNotify reaches
// the root only without one: every new child of the root is watched itself too.
bool IsChildsMappedWindow(Connection& x, xcb_window_t window, pid_t child)
{
    // An empty pid never equals the child's, so windows without the property are passed over.
    return x.PidOf(window) == child && x.Viewable(window);
}

Turn TimeToWindow(Connection& x, const char* program)
{
    Clock::time_point start = Clock::now();
    pid_t child = Spawn(program);
    int fd = xcb_get_file_descriptor(x.get());
    while (Clock::now() - start < kGiveUp) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x.get())) {
            uint8_t type = event->response_type & 0x7f;
            xcb_window_t window = 0;
            if (type == XCB_CREATE_NOTIFY) {
                auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (created->parent == x.Root()) {
                    window = created->window;
                    x.Watch(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            }
            std::free(event);
            if (window && IsChildsMappedWindow(x, window, child)) {
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                return {ms, Reap(child)};
            }
        }
        if (xcb_connection_has_error(x.get()))
            break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            throw std::runtime_error(std::string(program) + " ended before showing a window");
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(fd, &ready);
        timeval tick{0, 2000};
        select(fd + 1, &ready, nullptr, nullptr, &tick);
    }
    Reap(child);
    throw std::runtime_error(std::string(program) + " showed no window within 20 s");
}

// Needs at least one value. An even count averages the middle two: 10, 20, 30 and 50 give 25.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Report(const char* what, double player, double bare, double limit)
{
    std::printf("startup %s: player %.1f ms, bare Qt window with a label %.1f ms, ratio %.2f (limit %.2f)\n", what,
                player, bare, player / bare, limit);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s RUNS PLAYER BARE\n", argv[0]);
        return 2;
    }
    int runs = std::atoi(argv[1]);
    try {
        Connection x;
        TimeToWindow(x, argv[2]);
        TimeToWindow(x, argv[3]);
        std::vector<double> playerWall, bareWall, playerCpu, bareCpu;
        // In turn, so that a busy moment of the machine falls on both alike.
        for (int i = 0; i < runs; ++i) {
            Turn player = TimeToWindow(x, argv[2]);
            Turn bare = TimeToWindow(x, argv[3]);
            playerWall.push_back(player.wallMs);
            playerCpu.push_back(player.cpuMs);
            bareWall.push_back(bare.wallMs);
            bareCpu.push_back(bare.cpuMs);
        }
        Report("wall", Median(playerWall), Median(bareWall), kWallLimit);
        Report("CPU ", Median(playerCpu), Median(bareCpu), kCpuLimit);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_timer: %s\n", error.what());
        return 1;
    }
}
