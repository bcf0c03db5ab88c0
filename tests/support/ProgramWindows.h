#pragma once
// The program's three windows built as its entry routine builds them, on a
// fresh application object whose reports go into the caller's list instead
// of a message box; the player window shown. Its players stay off the bus. Destroying it destroys the
// windows and clears the instance pointers, as the end of the program does.

#include "vcl/forms/TApplication.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

class ProgramWindows {
public:
    explicit ProgramWindows(std::vector<std::string>& reports);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TApplication& Application() const { return *application_; }

private:
    std::unique_ptr<TApplication> application_;
};

} // namespace test_support
