// The leak tests build windows, so they run on Qt's offscreen platform; sound
// goes to memory outputs the tests install, and SDL's dummy driver catches
// anything that asks for the system's output.

#include "tests/leaks/HeapGrowth.h"
#include "tests/support/GuiTestMain.h"

int main(int argc, char** argv)
{
    leak_tests::PrepareHeapCount(argv);
    return test_support::RunGuiTests(argc, argv);
}
