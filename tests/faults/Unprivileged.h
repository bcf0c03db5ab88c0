#pragma once
// Permission checks do not apply to root, and the tests often run as root.
// A test of what a user without permission sees runs itself again, as the
// unprivileged user "nobody", in a child process of its own.

#include <string>

namespace faults {

struct ChildRun {
    enum Outcome { NotNeeded, Passed, Failed, CannotRun } outcome = NotNeeded;
    std::string detail; // the child's output when it failed, why it could not run
};

// As root: runs the current test (alone) in a child process as nobody and
// says how it went. Not root, or already that child: NotNeeded, and the
// caller runs the test itself. The child is killed if it takes over a minute.
ChildRun RunAsNobodyWhenRoot();

} // namespace faults
