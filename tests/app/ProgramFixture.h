#pragma once
// The program's three windows built as the entry routine builds them, in a
// fresh directory of fixtures that is the process's current directory, with
// every report captured instead of shown.

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/ProgramWindows.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Waits until the file list has finished listing its directory.
    void WaitForFileList();
    // Selects the file list's row showing `entry` and makes it current.
    void MakeCurrent(const std::string& entry);
    std::string Dir() const { return directory_.path().string(); }

    test_support::TempDir directory_;
    std::filesystem::path previousDirectory_;
    std::unique_ptr<test_support::ProgramWindows> windows_;
    std::vector<std::string> reports_;
};
