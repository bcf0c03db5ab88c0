#pragma once

#include <string>
#include <vector>

namespace test_support {

// Runs a program (found on PATH) with these arguments, no shell involved;
// throws std::runtime_error with the command line when it fails.
void RunTool(const std::vector<std::string>& argv);

} // namespace test_support
