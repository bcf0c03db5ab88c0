// The form loader's tests build real components, so they run on Qt's offscreen platform.

#include "tests/support/GuiTestMain.h"

int main(int argc, char** argv) { return test_support::RunGuiTests(argc, argv); }
