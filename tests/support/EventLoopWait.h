#pragma once
// Bounded waits on the GUI thread: Qt's event loop runs while they wait, so
// queued signals, timers and posted events are delivered meanwhile.

#include "tests/support/Wait.h"

namespace test_support {

// As WaitUntil, running the event loop between checks.
testing::AssertionResult SpinUntil(Wait wait);
testing::AssertionResult SpinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience);
// Runs the event loop for what is due now, then sleeps a moment.
void TurnEventLoop();
// Runs the event loop for `time`.
void SpinFor(std::chrono::milliseconds time);

} // namespace test_support
