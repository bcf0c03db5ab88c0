#include "tools/common/ToolMain.h"

#include <exception>
#include <iostream>

namespace tool {

int RunReportingFailure(std::string_view tool, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        std::cerr << tool << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace tool
