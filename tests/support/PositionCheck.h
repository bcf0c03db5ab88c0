#pragma once
// Where the position lands after a command, checked alike for the player, the
// control and the bus: each names the position it shows, and the same
// landing is held to the same bounds at every level.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>

namespace test_support {

enum class Lands {
    Nowhere,   // nothing open: position and length 0
    AtStart,   // 0
    At,        // exactly where the command asked
    Held,      // where the command found it, and staying there
    MovingOn,  // where the command found it, then moving on
    Restarted, // near the start, then moving on
    AtEnd,     // the length, which is more than 0
};

struct Landing {
    // Implicit, so that a table can name a landing by its kind alone.
    Landing(Lands lands, std::int64_t ms = 0) : lands(lands), ms(ms) {}

    Lands lands;
    std::int64_t ms; // for At: where
};

const char* LandsName(Lands lands);

// The position as one level shows it, in ms of the file.
struct PositionView {
    std::function<std::int64_t()> position;
    std::function<std::int64_t()> length;
    // Times real time the sound plays at.
    double speed;
    // How far the position may run ahead of the clock (a device's block), in ms
    // of the file: beyond that, only what was heard since the look before a
    // command may be added to where it was.
    std::int64_t slack;
    // Runs between two looks (an event loop's turn); empty: a short sleep.
    std::function<void()> between = {};
};

// Where the position was, and when it was looked at.
struct Look {
    std::int64_t ms;
    std::chrono::steady_clock::time_point at;
};

Look LookAt(const PositionView& view);

// How long a held position is watched, and how far a moving one must go on.
inline constexpr std::chrono::milliseconds kHeldFor{250};
inline constexpr std::int64_t kMovesOnBy = 200;

// Checks where the position landed after a command; `before` is the look
// taken just before the command.
void ExpectLanding(const PositionView& view, const Landing& landing, const Look& before);

} // namespace test_support
