#pragma once
// Permission checks do not apply to root, and the tests often run as root
// (CI does). A test of what a user without permission sees runs itself
// again, alone, as the unprivileged user "nobody", in a child process of its
// own, so no case is left out for root.

#include <chrono>

namespace test_support {

// As root: runs the current test in a child process as nobody, killed once
// `limit` has passed, and makes the child's outcome the current test's: a
// failure, a skip, or a child that cannot run (a failure too). True then,
// and the caller returns. Not root, or already that child: false, and the
// caller runs the test itself.
bool RanAsNobody(std::chrono::seconds limit = std::chrono::seconds(40));

} // namespace test_support
