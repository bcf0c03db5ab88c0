// The media player control's tests run in-process on Qt's offscreen platform,
// with sound going to SDL's disk driver; what the application's default
// handling reports is collected for the tests to look at.

#include "tests/mplayer/PlayerWindow.h"
#include "tests/support/GuiTestMain.h"
#include "vcl/forms/TApplication.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "disk");
    // No sound server answers, so the output stays on SDL and its disk driver.
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse-socket");
    // Each process writes its own sound file, so tests run in parallel do not share one.
    auto sound = std::filesystem::temp_directory_path() / ("mplayer-tests-" + std::to_string(getpid()) + ".raw");
    qputenv("SDL_DISKAUDIOFILE", sound.string().c_str());

    int status = test_support::RunGuiTests(argc, argv, [] {
        TApplication application;
        application.SetReporter(
            [](const AnsiString&, const AnsiString& message) { mplayer_tests::Reports().push_back(message.str()); });
        return RUN_ALL_TESTS();
    });
    std::filesystem::remove(sound);
    return status;
}
