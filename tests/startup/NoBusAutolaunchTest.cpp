// The start-up's guard against libdbus launching a session bus: where the
// environment names none and none is at the runtime directory, it names an
// address nothing connects to; anywhere else it leaves the bus alone.

#include "tests/support/TempDir.h"
#include "vcl/startup/NoBusAutolaunch.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

enum class AtRuntimeDir { nothing, socket, plainFile, noRuntimeDir };

struct Case {
    const char* name;
    std::optional<std::string> address; // DBUS_SESSION_BUS_ADDRESS before; nullopt: unset
    AtRuntimeDir runtime;
    std::optional<std::string> expected; // after; nullopt: still unset
};

// A listening socket where libdbus looks for the user's bus.
class BusSocket {
public:
    explicit BusSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 1) != 0)
            ADD_FAILURE() << "cannot listen at " << path << ": " << std::strerror(errno);
    }
    ~BusSocket()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    BusSocket(const BusSocket&) = delete;
    BusSocket& operator=(const BusSocket&) = delete;

private:
    int fd_;
};

// Puts back the two variables the guard reads and writes.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name)
    {
        if (const char* value = std::getenv(name))
            value_ = value;
    }
    ~SavedVariable()
    {
        if (value_)
            setenv(name_, value_->c_str(), 1);
        else
            unsetenv(name_);
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> value_;
};

std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

class NoBusAutolaunch : public testing::TestWithParam<Case> {};

TEST_P(NoBusAutolaunch, NamesAnAddressOnlyWhereLibdbusWouldLaunchOne)
{
    const Case& c = GetParam();
    SavedVariable savedAddress("DBUS_SESSION_BUS_ADDRESS"), savedRuntime("XDG_RUNTIME_DIR");
    test_support::TempDir runtime;
    std::optional<BusSocket> bus;
    switch (c.runtime) {
    case AtRuntimeDir::socket: bus.emplace((runtime / "bus").string()); break;
    case AtRuntimeDir::plainFile: std::ofstream(runtime / "bus") << "not a socket"; break;
    case AtRuntimeDir::nothing:
    case AtRuntimeDir::noRuntimeDir: break;
    }
    if (c.runtime == AtRuntimeDir::noRuntimeDir)
        unsetenv("XDG_RUNTIME_DIR");
    else
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    if (c.address)
        setenv("DBUS_SESSION_BUS_ADDRESS", c.address->c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");

    vcl::NoBusAutolaunch();

    EXPECT_EQ(Variable("DBUS_SESSION_BUS_ADDRESS"), c.expected);
}

const Case kCases[] = {
    {"Unset", std::nullopt, AtRuntimeDir::nothing, "disabled:"},
    {"Empty", "", AtRuntimeDir::nothing, "disabled:"},
    {"UnsetWithoutRuntimeDir", std::nullopt, AtRuntimeDir::noRuntimeDir, "disabled:"},
    {"UnsetBesideAFileNamedBus", std::nullopt, AtRuntimeDir::plainFile, "disabled:"},
    {"UnsetBesideTheUsersBus", std::nullopt, AtRuntimeDir::socket, std::nullopt},
    {"Named", "unix:path=/run/user/1000/bus", AtRuntimeDir::nothing, "unix:path=/run/user/1000/bus"},
};

INSTANTIATE_TEST_SUITE_P(Environments, NoBusAutolaunch, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
