// The main of the test programs that need Qt and nothing more around their
// tests (GuiTestMain.h).

#include "tests/support/GuiTestMain.h"

int main(int argc, char** argv) { return test_support::RunGuiTests(argc, argv); }
