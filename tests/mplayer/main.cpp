// The media player control's tests run in-process on Qt's offscreen platform,
// with sound going to the memory device each test gives its player
// (FastPlayback.h); anything that still reached the system's output would go
// to SDL's silent driver, never to a sound server. What the application's
// default handling reports is collected for the tests to look at.

#include "tests/support/GuiTestMain.h"
#include "tests/support/Reports.h"

#include <QByteArray>

int main(int argc, char** argv)
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse-socket");
    return test_support::RunGuiTests(argc, argv, test_support::RunAllTestsReporting);
}
