// The main of the test programs without a window: each runs in a home of its own,
// away from the machine's sound server.

#include "tests/support/PrivateHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    test_support::PrivateHome home;
    // Sound goes where each test sends it, never to a sound server of the machine's.
    setenv("PULSE_SERVER", "unix:/nonexistent/pulse-socket", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
