// The measure itself: it must see a leak of the smallest size it claims to
// catch, and must not see one where nothing is kept.

#include "tests/leaks/HeapGrowth.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace leak_tests {
namespace {

TEST(HeapGrowth, SeesARoundThatKeepsTheSmallestLeak)
{
    // Kept reachable, so LeakSanitizer has nothing to say, but it grows every round.
    std::list<std::string> kept;
    const Growth growth = HeapGrowth(10, 1000, [&] { kept.emplace_back(); });
    EXPECT_GE(growth.bytes, 1000 * kLeakBytesPerRound) << growth.Describe();
}

TEST(HeapGrowth, SeesNothingWhereARoundGivesBackWhatItTook)
{
    const Growth growth = HeapGrowth(10, 1000, [] { std::list<std::string> taken(20, std::string(100, 'x')); });
    EXPECT_LT(growth.bytes, 1000 * kLeakBytesPerRound) << growth.Describe();
}

} // namespace
} // namespace leak_tests
