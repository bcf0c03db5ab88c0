#include "vcl/startup/NoBusAutolaunch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace vcl {
namespace {

bool Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// Where libdbus looks when the variable is unset: a socket of our own there
// is a session bus, and libdbus uses it without launching anything.
bool BusAtRuntimeDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat socket {};
    const std::string path = std::string(runtime) + "/bus";
    return stat(path.c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode) && socket.st_uid == getuid();
}

} // namespace

void NoBusAutolaunch()
{
    if (Named("DBUS_SESSION_BUS_ADDRESS") || BusAtRuntimeDirectory())
        return;
    // No transport of that name exists: a connection fails at once, quietly,
    // where an unset variable would have libdbus or GLib autolaunch.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace vcl
