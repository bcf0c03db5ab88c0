#pragma once
// The one bounded wait of the tests: a condition is checked until it holds or
// its deadline passes, and a missed deadline is a failure that says how long
// it waited and what it last saw, never a hang until ctest's limit.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace test_support {

using namespace std::chrono_literals;

// Long enough for any short fixture on a loaded machine; only a failing wait takes it all.
inline constexpr std::chrono::milliseconds kPatience = 20s;

struct Wait {
    std::function<bool()> done;
    // What the failure reports having seen at the deadline; empty: only that it timed out.
    std::function<std::string()> seen = {};
    std::chrono::milliseconds limit = kPatience;
    // Runs between two checks; empty: a short sleep.
    std::function<void()> between = {};
};

testing::AssertionResult WaitUntil(const Wait& wait);
testing::AssertionResult WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience);

} // namespace test_support
