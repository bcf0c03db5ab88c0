/*
 * Points the process environment at folders below a temporary directory, which the member has
 * already made when the constructor body runs. The folders are the XDG defaults under HOME, so
 * code that looks only at HOME ends up in the same places.
 */
#include "tests/support/PrivateHome.h"

#include <cstdlib>

namespace test_support {

PrivateHome::PrivateHome()
{
    const struct {
        const char* variable;
        const char* folder;
    } places[] = {
        {"XDG_CONFIG_HOME", ".config"},
        {"XDG_CACHE_HOME", ".cache"},
        {"XDG_DATA_HOME", ".local/share"},
        {"XDG_STATE_HOME", ".local/state"},
    };
    ::setenv("HOME", path().c_str(), 1);
    for (const auto& place : places) {
        std::filesystem::create_directories(path() / place.folder);
        ::setenv(place.variable, (path() / place.folder).c_str(), 1);
    }
}

} // namespace test_support
