#include "tests/support/Wait.h"

#include <thread>

namespace test_support {

testing::AssertionResult WaitUntil(const Wait& wait)
{
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + wait.limit;
    while (!wait.done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            auto failure = testing::AssertionFailure() << "still not so after " << wait.limit.count() << " ms";
            if (wait.seen)
                failure << "; last seen: " << wait.seen();
            return failure;
        }
        if (wait.between)
            wait.between();
        else
            std::this_thread::sleep_for(1ms);
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    return WaitUntil(Wait{done, {}, limit});
}

} // namespace test_support
