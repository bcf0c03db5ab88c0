// The fault tests run the program's windows on Qt's offscreen platform.
// Sound goes to a memory device each test installs; anything that still
// reaches the system's output goes to SDL's silent driver.

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs this binary too, with no display and no test environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Sound goes where each test sends it through SDL, never to a sound server of the machine's.
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse-socket");
    qputenv("SDL_AUDIODRIVER", "dummy");
    int qtArgc = 1;
    char name[] = "fault_tests";
    char* qtArgv[] = {name, nullptr};
    QApplication qt(qtArgc, qtArgv);
    return RUN_ALL_TESTS();
}
