// The main of the test programs that need Qt and look at what the
// application's default handling reports: one application object is alive for
// all their tests, its reports collected in Reports() instead of shown.

#include "tests/support/GuiTestMain.h"
#include "tests/support/Reports.h"

int main(int argc, char** argv) { return test_support::RunGuiTests(argc, argv, test_support::RunAllTestsReporting); }
