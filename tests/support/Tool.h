#pragma once

#include <string>
#include <vector>

namespace test_support {

// Runs a program (found on PATH) with these arguments, no shell involved;
// throws std::runtime_error with the command line when it fails.
void RunTool(const std::vector<std::string>& argv);
// As RunTool, but a failing exit status is returned rather than thrown (a
// reference decoder says so when a file is damaged, after decoding what it can).
int RunToolForStatus(const std::vector<std::string>& argv);

} // namespace test_support
