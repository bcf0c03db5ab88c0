// The file-system controls' tests run in-process on Qt's offscreen platform;
// what the application's default handling reports is collected for them.

#include "tests/filectrl/Browser.h"
#include "vcl/forms/TApplication.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs this binary too, outside the test environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "filectrl_tests";
    char* qtArgv[] = {name, nullptr};
    QApplication qt(qtArgc, qtArgv);
    TApplication application;
    application.SetReporter(
        [](const AnsiString&, const AnsiString& message) { filectrl_tests::Reports().push_back(message.str()); });
    return RUN_ALL_TESTS();
}
