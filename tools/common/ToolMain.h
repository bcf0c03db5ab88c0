#pragma once

#include <functional>
#include <string_view>

namespace tool {

// Runs a tool's work and gives its exit status: 0, or 1 once whatever the
// work threw has been printed as "<tool>: <message>" on stderr.
int RunReportingFailure(std::string_view tool, const std::function<void()>& work);

} // namespace tool
