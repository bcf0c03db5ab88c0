#include "tests/leaks/HeapGrowth.h"

#include <malloc.h>

#include <cstddef>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define LEAK_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEAK_TESTS_ASAN 1
#endif
#endif

#ifdef LEAK_TESTS_ASAN
// From ASan's allocator interface; gcc ships the library but not this header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace leak_tests {

std::int64_t HeapBytesInUse()
{
#ifdef LEAK_TESTS_ASAN
    // ASan replaces malloc: glibc's counters stay at zero, its own count is exact.
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<std::int64_t>(mallinfo2().uordblks);
#endif
}

std::string Growth::Describe() const
{
    std::ostringstream text;
    text << "the heap grew by " << bytes << " bytes over " << rounds << " rounds (" << PerRound()
         << " bytes a round, a leak keeps " << kLeakBytesPerRound << " or more)";
    return text.str();
}

Growth HeapGrowth(int warmup, int rounds, const std::function<void()>& round)
{
    for (int i = 0; i < warmup; ++i)
        round();
    const std::int64_t before = HeapBytesInUse();
    for (int i = 0; i < rounds; ++i)
        round();
    const Growth growth{HeapBytesInUse() - before, rounds};
    ::testing::Test::RecordProperty("heap_growth_bytes", std::to_string(growth.bytes));
    return growth;
}

} // namespace leak_tests
