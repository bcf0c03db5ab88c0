#pragma once
// A build-time tool run as the build runs it: its own process, no shell.

#include <sys/resource.h>

#include <optional>
#include <string>
#include <vector>

struct ToolRun {
    int status;         // the exit status; -1 when it did not exit
    std::string output; // stdout and stderr together
};

// Runs argv[0] (a path) with the rest as its arguments. With a file-size
// limit, a write past that many bytes fails as on a full disk (EFBIG) rather
// than killing the tool. A tool still running after 30 s is killed, and the
// test fails saying what it had printed.
ToolRun RunBuildTool(const std::vector<std::string>& argv, std::optional<rlim_t> fileSizeLimit = {});
