// Each test process gets a private session bus: main runs itself again under
// dbus-run-session, which ends the bus with the process. The program says who
// it is as the start-up would, by a name of the tests' own. Sound goes to
// SDL's disk driver, one file per process; reports are collected, not shown.

#include "tests/mpris/BusClient.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/Reports.h"
#include "vcl/system/ProgramIdentity.h"

#include <QByteArray>

#include <cstdio>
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
    vcl::SetProgramIdentity(mpris_tests::kIdentity);
    test_support::SoundOnDisk sound;
    return test_support::RunGuiTests(argc, argv, test_support::RunAllTestsReporting);
}
