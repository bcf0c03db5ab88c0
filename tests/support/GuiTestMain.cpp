#include "tests/support/GuiTestMain.h"
#include "tests/support/PrivateHome.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace test_support {

int RunGuiTests(int argc, char** argv, const std::function<int()>& run)
{
    PrivateHome home;
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs the binary too, with no display and no test environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Sound goes where each test sends it, never to a sound server of the
    // machine's; what still reaches SDL goes to its silent driver, unless the
    // environment or the suite named another.
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse-socket");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    // Qt is never handed the test's own arguments.
    static char name[] = "gui_tests";
    static char* qtArgv[] = {name, nullptr};
    int qtArgc = 1;
    QApplication qt(qtArgc, qtArgv);
    return run();
}

int RunGuiTests(int argc, char** argv)
{
    return RunGuiTests(argc, argv, [] { return RUN_ALL_TESTS(); });
}

SoundOnDisk::SoundOnDisk()
    : file_(std::filesystem::temp_directory_path() / ("gui-tests-sound-" + std::to_string(getpid()) + ".raw"))
{
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", file_.string().c_str());
}

SoundOnDisk::~SoundOnDisk()
{
    std::error_code ignored; // a driver that never opened the file left nothing to remove
    std::filesystem::remove(file_, ignored);
}

} // namespace test_support
