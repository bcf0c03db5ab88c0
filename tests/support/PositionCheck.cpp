#include "tests/support/PositionCheck.h"

#include "tests/support/Wait.h"

#include <string>
#include <thread>

namespace test_support {
namespace {

void Pass(const PositionView& view)
{
    if (view.between)
        view.between();
    else
        std::this_thread::sleep_for(1ms);
}

// Looks at the position for kHeldFor; false at the first look that finds it moved.
bool StaysAt(const PositionView& view, std::int64_t held)
{
    const auto end = std::chrono::steady_clock::now() + kHeldFor;
    while (std::chrono::steady_clock::now() < end) {
        if (view.position() != held)
            return false;
        Pass(view);
    }
    return view.position() == held;
}

void ExpectMovesOnFrom(const PositionView& view, std::int64_t start)
{
    EXPECT_TRUE(WaitUntil({.done = [&] { return view.position() >= start + kMovesOnBy; },
                           .seen = [&] { return "the position at " + std::to_string(view.position()); },
                           .between = [&] { Pass(view); }}))
        << "not moving on from " << start;
}

// The most the sound can have gone on by since `before`, in ms of the file.
std::int64_t HeardSince(const PositionView& view, const Look& before)
{
    const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - before.at;
    return static_cast<std::int64_t>(since.count() * view.speed) + view.slack;
}

void ExpectFoundWhereItWas(const PositionView& view, std::int64_t now, const Look& before)
{
    const std::int64_t most = HeardSince(view, before);
    EXPECT_GE(now, before.ms) << "went back";
    EXPECT_LE(now, before.ms + most) << "went on by more than could be heard since " << before.ms;
}

} // namespace

const char* LandsName(Lands lands)
{
    switch (lands) {
    case Lands::Nowhere: return "nowhere";
    case Lands::AtStart: return "at the start";
    case Lands::At: return "where asked";
    case Lands::Held: return "held";
    case Lands::MovingOn: return "moving on";
    case Lands::Restarted: return "restarted";
    case Lands::AtEnd: return "at the end";
    }
    return "?";
}

Look LookAt(const PositionView& view) { return {view.position(), std::chrono::steady_clock::now()}; }

void ExpectLanding(const PositionView& view, const Landing& landing, const Look& before)
{
    SCOPED_TRACE(LandsName(landing.lands));
    const std::int64_t now = view.position();
    switch (landing.lands) {
    case Lands::Nowhere:
        EXPECT_EQ(now, 0);
        EXPECT_EQ(view.length(), 0);
        break;
    case Lands::AtStart: EXPECT_EQ(now, 0); break;
    case Lands::At: EXPECT_EQ(now, landing.ms); break;
    case Lands::Held:
        ExpectFoundWhereItWas(view, now, before);
        EXPECT_TRUE(StaysAt(view, now)) << "moved on from " << now << " to " << view.position();
        break;
    case Lands::MovingOn:
        ExpectFoundWhereItWas(view, now, before);
        ExpectMovesOnFrom(view, now);
        break;
    case Lands::Restarted:
        EXPECT_LE(now, HeardSince(view, before)) << "not back at the start";
        ExpectMovesOnFrom(view, now);
        break;
    case Lands::AtEnd:
        EXPECT_GT(view.length(), 0);
        EXPECT_EQ(now, view.length());
        break;
    }
}

} // namespace test_support
