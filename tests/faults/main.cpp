// The fault tests run the program's windows on Qt's offscreen platform.
// Sound goes to a memory device each test installs; anything that still
// reaches the system's output goes to SDL's silent driver.

#include "tests/support/GuiTestMain.h"

#include <QByteArray>

int main(int argc, char** argv)
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    return test_support::RunGuiTests(argc, argv);
}
