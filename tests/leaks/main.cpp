// The leak tests build windows, so they run on Qt's offscreen platform; sound
// goes to memory outputs the tests install, and SDL's dummy driver catches
// anything that asks for the system's output.

#include "tests/leaks/HeapGrowth.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    leak_tests::PrepareHeapCount(argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs this binary too, outside the test environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Sound goes where each test sends it through SDL, never to a sound server of the machine's.
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse-socket");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    int qtArgc = 1;
    char name[] = "leak_tests";
    char* qtArgv[] = {name, nullptr};
    QApplication qt(qtArgc, qtArgv);
    return RUN_ALL_TESTS();
}
