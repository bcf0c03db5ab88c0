// Tests of the program's windows and handlers on Qt's offscreen platform.

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs this binary too, with no display and no test environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Playback goes to SDL's silent driver: no test needs a sound card.
    qputenv("SDL_AUDIODRIVER", "dummy");
    int qtArgc = 1;
    char name[] = "app_tests";
    char* qtArgv[] = {name, nullptr};
    QApplication qt(qtArgc, qtArgv);
    return RUN_ALL_TESTS();
}
