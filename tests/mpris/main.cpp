// Each test process gets a private session bus: main runs itself again under
// dbus-run-session, which ends the bus with the process. Sound goes to SDL's
// disk driver, one file per process; reports are collected, not shown.

#include "tests/mplayer/PlayerWindow.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/Reports.h"
#include "vcl/forms/TApplication.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kOnPrivateBus[] = "TOLVAR_TEST_PRIVATE_BUS";

[[noreturn]] void RunOnPrivateBus(int argc, char** argv)
{
    qputenv(kOnPrivateBus, "1");
    std::vector<char*> command = {const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
    command.insert(command.end(), argv, argv + argc);
    command.push_back(nullptr);
    execvp(command[0], command.data());
    std::perror("mpris_tests: cannot run dbus-run-session");
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet(kOnPrivateBus))
        RunOnPrivateBus(argc, argv);
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse-socket");
    auto sound = std::filesystem::temp_directory_path() / ("mpris-tests-" + std::to_string(getpid()) + ".raw");
    qputenv("SDL_DISKAUDIOFILE", sound.string().c_str());

    int status = test_support::RunGuiTests(argc, argv, [] {
        TApplication application;
        test_support::CaptureReports(application, test_support::Reports());
        return RUN_ALL_TESTS();
    });
    std::filesystem::remove(sound);
    return status;
}
