// The main of the test programs without a window: each runs in a home of its own.

#include "tests/support/PrivateHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    test_support::PrivateHome home;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
