// Tests of the program's windows and handlers on Qt's offscreen platform.

#include "tests/support/GuiTestMain.h"

#include <QByteArray>

int main(int argc, char** argv)
{
    // Playback goes to SDL's silent driver: no test needs a sound card.
    qputenv("SDL_AUDIODRIVER", "dummy");
    return test_support::RunGuiTests(argc, argv);
}
