#pragma once
// Whether repeating something makes the heap grow. The count comes from the
// allocator itself, so it sees memory that is still reachable (a list that
// only grows, a cache never emptied) where LeakSanitizer sees nothing.

#include <cstdint>
#include <functional>
#include <string>

namespace leak_tests {

// Bytes the program's heap holds right now.
std::int64_t HeapBytesInUse();

// Makes HeapBytesInUse exact enough to compare. Call first in main, before
// any thread starts: it may start the program again with a changed environment.
void PrepareHeapCount(char** argv);

struct Growth {
    std::int64_t bytes = 0;
    int rounds = 0;

    double PerRound() const { return static_cast<double>(bytes) / rounds; }
    std::string Describe() const;
};

// For rounds some of whose pieces are freed a little later: Qt deletes a
// worker thread's object later when the thread is still busy as its owner
// goes. Once the rounds are over, `between` runs (the event loop, say) until
// the heap has grown by less than `bound` or the patience is out.
struct Settling {
    std::int64_t bound = 0;
    std::function<void()> between;
};

// Runs `round` `warmup` times (caches and pools fill up), then `rounds` more,
// and says how much the heap grew over the latter.
Growth HeapGrowth(int warmup, int rounds, const std::function<void()>& round, const Settling& settling = {});

// A round that keeps this many bytes or more is a leak; everything smaller
// is allocator noise. The smallest block glibc hands out takes 32 bytes.
inline constexpr std::int64_t kLeakBytesPerRound = 16;

} // namespace leak_tests
