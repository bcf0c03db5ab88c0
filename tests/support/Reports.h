#pragma once
// What an application's default handling reports, kept for the test to look
// at instead of shown in a message box: each report's message, oldest first.

#include <string>
#include <vector>

class TApplication;

namespace test_support {

// From now on `application` reports into `reports`, which must outlive it.
void CaptureReports(TApplication& application, std::vector<std::string>& reports);

// The reports of a suite whose main captures its one application's into them.
std::vector<std::string>& Reports();

// What such a main runs: every test, with one application object alive
// whose reports go into Reports().
int RunAllTestsReporting();

} // namespace test_support
