// A jump is a position that a desktop, moving it with the clock while
// playing and holding it otherwise, would not have guessed within 250 ms.

#include "vcl/mpris/SeekWatch.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

struct JumpCase {
    const char* what;
    std::int64_t anchoredMs;
    bool playing;
    std::chrono::milliseconds later;
    std::int64_t nowMs;
    bool jumped;
};

TEST(SeekWatch, TellsAJumpFromThePositionsTheClockExplains)
{
    const JumpCase cases[] = {
        {"played on", 1000, true, 2000ms, 3000, false},
        {"played on, output late to start", 1000, true, 2000ms, 2800, false},
        {"back to the start while playing", 1000, true, 2000ms, 0, true},
        {"to the end while playing", 1000, true, 500ms, 5000, true},
        {"held while paused", 1000, false, 2000ms, 1000, false},
        {"back to the start while paused", 1000, false, 2000ms, 0, true},
        {"back to the start from near it", 200, false, 0ms, 0, false},
    };
    const auto start = vcl::SeekWatch::Clock::now();
    for (const JumpCase& c : cases) {
        vcl::SeekWatch watch;
        watch.Anchor(c.anchoredMs, c.playing, start);
        EXPECT_EQ(watch.Jumped(c.nowMs, start + c.later), c.jumped) << c.what;
    }
}

} // namespace
