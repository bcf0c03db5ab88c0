#include "tests/leaks/HeapGrowth.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Wait.h"

// AddressSanitizer and ThreadSanitizer replace malloc with allocators of their own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LEAK_TESTS_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LEAK_TESTS_SANITIZER_HEAP 1
#endif
#endif

#ifdef LEAK_TESTS_SANITIZER_HEAP
// From the sanitizers' allocator interface; gcc ships the libraries but not this header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace leak_tests {

std::int64_t HeapBytesInUse()
{
#ifdef LEAK_TESTS_SANITIZER_HEAP
    // A sanitizer replaces malloc: glibc's counters stay at zero, its own count is exact.
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    // Blocks in the heap's arenas plus the large ones glibc maps on their own.
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<std::int64_t>(heap.uordblks + heap.hblkhd);
#endif
}

void PrepareHeapCount(char** argv)
{
#ifndef LEAK_TESTS_SANITIZER_HEAP
    // glibc counts the blocks its per-thread caches hold as in use, and a
    // thread pool's idle threads keep theirs: noise that only the environment
    // at start-up can switch off, so the program starts itself again with it.
    constexpr std::string_view kNoThreadCaches = "glibc.malloc.tcache_count=0";
    const char* given = std::getenv("GLIBC_TUNABLES");
    const std::string tunables = given ? given : "";
    if (tunables.find(kNoThreadCaches) == std::string::npos) {
        const std::string wanted = (tunables.empty() ? "" : tunables + ":") + std::string(kNoThreadCaches);
        setenv("GLIBC_TUNABLES", wanted.c_str(), 1);
        execv("/proc/self/exe", argv);
        std::perror("leak_tests: starting again without glibc's thread caches");
        std::exit(1);
    }
    // One arena for every thread: a new arena's bookkeeping would count as in use.
    mallopt(M_ARENA_MAX, 1);
#else
    (void)argv;
#endif
}

std::string Growth::Describe() const
{
    std::ostringstream text;
    text << "the heap grew by " << bytes << " bytes over " << rounds << " rounds (" << PerRound()
         << " bytes a round, a leak keeps " << kLeakBytesPerRound << " or more)";
    return text.str();
}

namespace {

// glibc keeps the stacks of ended threads for new ones, up to 40 MiB of them,
// and with each stack the table of its thread's TLS blocks, taken from the
// heap. A round whose workers happen to overlap more than any before (a
// listing cancelled while its thread still reads, on a loaded machine) would
// leave one more stack cached, and its table counted as growth. More threads
// at once than the cache holds fill it, so no round can add to it; made once
// the warm-up has loaded every library, their tables have room for all.
void FillThreadStackCache()
{
    constexpr int kMoreThanTheCacheHolds = 16;
    std::vector<std::jthread> threads;
    for (int i = 0; i < kMoreThanTheCacheHolds; ++i)
        threads.emplace_back([] {});
}

} // namespace

Growth HeapGrowth(int warmup, int rounds, const std::function<void()>& round, const Settling& settling)
{
    for (int i = 0; i < warmup; ++i)
        round();
    FillThreadStackCache();
    const std::int64_t before = HeapBytesInUse();
    for (int i = 0; i < rounds; ++i)
        round();
    if (settling.between) {
        // Whether it settled is the caller's to judge, from the growth.
        (void)test_support::WaitUntil(
            {.done = [&] { return HeapBytesInUse() - before < settling.bound; }, .between = settling.between});
    }
    const Growth growth{HeapBytesInUse() - before, rounds};
    ::testing::Test::RecordProperty("heap_growth_bytes", std::to_string(growth.bytes));
    return growth;
}

} // namespace leak_tests
