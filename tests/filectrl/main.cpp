// The file-system controls' tests run in-process on Qt's offscreen platform;
// what the application's default handling reports is collected for them.

#include "tests/support/GuiTestMain.h"
#include "tests/support/Reports.h"

int main(int argc, char** argv) { return test_support::RunGuiTests(argc, argv, test_support::RunAllTestsReporting); }
