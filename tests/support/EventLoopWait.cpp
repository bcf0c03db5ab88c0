#include "tests/support/EventLoopWait.h"

#include <QCoreApplication>

#include <thread>

namespace test_support {

void TurnEventLoop()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(1ms);
}

testing::AssertionResult SpinUntil(Wait wait)
{
    wait.between = TurnEventLoop;
    return WaitUntil(wait);
}

testing::AssertionResult SpinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    return SpinUntil(Wait{done, {}, limit});
}

void SpinFor(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end)
        TurnEventLoop();
}

} // namespace test_support
