/*
 * Routes an application's reports into a list of strings, keeping the message and dropping the
 * other argument. The shared list is a function-local static, so it outlives the application
 * object that stays alive while the tests run.
 */
#include "tests/support/Reports.h"

#include "vcl/forms/TApplication.h"

#include <gtest/gtest.h>

namespace test_support {

void CaptureReports(TApplication& application, std::vector<std::string>& reports)
{
    application.SetReporter(
        [&reports](const AnsiString&, const AnsiString& message) { reports.push_back(message.str()); });
}

std::vector<std::string>& Reports()
{
    static std::vector<std::string> reports;
    return reports;
}

int RunAllTestsReporting()
{
    TApplication application;
    CaptureReports(application, Reports());
    return RUN_ALL_TESTS();
}

} // namespace test_support
