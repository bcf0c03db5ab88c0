// The position's rule on a clock of the test's own: it follows the output's
// timing, never goes back, rises at most twice as fast as the clock, and
// stands still while held.

#include <gtest/gtest.h>

#include <vector>

#include "mci/playback/HeardPosition.h"

namespace {

using mci::HeardPosition;
using namespace std::chrono_literals;

// A thousand frames a second: a frame is a millisecond.
constexpr int kRate = 1000;
const HeardPosition::Clock::time_point kStart{};

HeardPosition::Clock::time_point At(int ms) { return kStart + std::chrono::milliseconds(ms); }

struct Look {
    int ms;                // on the test's clock
    std::int64_t reckoned; // what the output's timing says was heard
    std::int64_t shown;    // the position then
};

struct Case {
    const char* name;
    std::vector<Look> looks;
};

const Case kCases[] = {
    {"follows the output's timing", {{100, 100, 100}, {200, 200, 200}, {250, 240, 240}}},
    {"never goes back", {{100, 100, 100}, {150, 80, 100}, {200, 190, 190}}},
    {"catches up at twice the clock", {{100, 500, 200}, {150, 500, 300}, {400, 500, 500}}},
    {"spreads a correction", {{100, 100, 100}, {110, 200, 120}, {140, 200, 180}, {200, 230, 230}}},
    {"stands still while the clock does", {{100, 100, 100}, {100, 300, 100}}},
};

TEST(HeardPosition, FollowsTheRuleOnAClock)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        HeardPosition heard(kRate, kStart);
        heard.Unhold();
        for (const Look& look : c.looks)
            EXPECT_EQ(heard.Follow(look.reckoned, At(look.ms)), look.shown) << "at " << look.ms << " ms";
    }
}

TEST(HeardPosition, HeldItStandsAndGoesOnFromThere)
{
    HeardPosition heard(kRate, kStart);
    EXPECT_EQ(heard.Held(), 0) << "a new position is held at the start";
    heard.Unhold();
    EXPECT_EQ(heard.Follow(300, At(300)), 300);
    // A seek back: held at its target, and the floor with it.
    heard.Hold(50, At(400));
    EXPECT_EQ(heard.Held(), 50);
    EXPECT_EQ(heard.Floor(), 50);
    // The output starts again later: the rise is counted from its start, not the hold.
    heard.Restart(At(1000));
    heard.Unhold();
    EXPECT_EQ(heard.Held(), std::nullopt);
    EXPECT_EQ(heard.Follow(1000, At(1100)), 250) << "rose faster than twice the clock since the start";
    EXPECT_EQ(heard.Follow(40, At(1200)), 250) << "went back";
}

} // namespace
