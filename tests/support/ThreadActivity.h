#pragma once
// Whether threads sleep: read from the kernel's own account of each thread
// (its CPU time and how often it was switched out), so a thread that wakes
// even once is seen, however little it does, and one that spins too.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace test_support {

// Waits, until `limit`, for every thread of this process whose name starts
// with `prefix` to spend `quiet` without running at all; fails saying which
// thread still ran, and for how long, in the last `quiet` before the limit.
testing::AssertionResult SettlesAsleep(const std::string& prefix, std::chrono::milliseconds quiet,
                                       std::chrono::milliseconds limit);

} // namespace test_support
