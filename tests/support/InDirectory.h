#pragma once

#include <filesystem>

namespace test_support {

// Makes dir the working directory for as long as it lives, so that a bare
// file name is found there, and the one before it again after.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& dir) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() { std::filesystem::current_path(previous_); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

} // namespace test_support
