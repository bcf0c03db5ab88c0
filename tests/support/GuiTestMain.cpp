#include "tests/support/GuiTestMain.h"
#include "tests/support/PrivateHome.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace test_support {

int RunGuiTests(int argc, char** argv, const std::function<int()>& run)
{
    PrivateHome home;
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs the binary too, with no display and no test environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Sound goes where each test sends it through SDL, never to a sound server of the machine's.
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse-socket");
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

} // namespace test_support
