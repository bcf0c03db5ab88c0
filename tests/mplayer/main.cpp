// The media player control's tests run in-process on Qt's offscreen platform,
// with sound going to SDL's disk driver; what the application's default
// handling reports is collected for the tests to look at.

#include "tests/support/GuiTestMain.h"
#include "tests/support/Reports.h"

int main(int argc, char** argv)
{
    test_support::SoundOnDisk sound;
    return test_support::RunGuiTests(argc, argv, test_support::RunAllTestsReporting);
}
