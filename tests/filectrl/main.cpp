// The file-system controls' tests run in-process on Qt's offscreen platform;
// what the application's default handling reports is collected for them.

#include "tests/filectrl/Browser.h"
#include "tests/support/GuiTestMain.h"
#include "tests/support/Reports.h"
#include "vcl/forms/TApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    return test_support::RunGuiTests(argc, argv, [] {
        TApplication application;
        test_support::CaptureReports(application, test_support::Reports());
        return RUN_ALL_TESTS();
    });
}
