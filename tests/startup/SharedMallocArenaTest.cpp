// Threads that come and go, eight at once, each taking and giving back a few
// hundred KiB as the player's workers do with every file and folder: once the
// start-up has limited glibc's arenas, they share those and add none.

#include "vcl/startup/SharedMallocArena.h"

#include <malloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// glibc's own account of its arenas: one <heap> element each.
int MallocArenas()
{
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out)
        return -1;
    malloc_info(0, out);
    std::fclose(out);
    int arenas = 0;
    for (std::string_view rest(text, size); rest.find("<heap nr=") != std::string_view::npos; ++arenas)
        rest.remove_prefix(rest.find("<heap nr=") + 1);
    std::free(text);
    return arenas;
}

TEST(SharedMallocArena, WorkersThatComeAndGoAddNoArenas)
{
    const int before = MallocArenas();
    ASSERT_GT(before, 0) << "glibc's malloc_info gave nothing to count";
    vcl::ShareMallocArenas();
    constexpr int kRounds = 10;
    constexpr int kAtOnce = 8;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::jthread> workers;
        for (int i = 0; i < kAtOnce; ++i)
            workers.emplace_back([] { std::vector<char> peak(256 * 1024, 1); });
    }
    EXPECT_LE(MallocArenas(), std::max(before, vcl::kMallocArenas)) << "arenas before: " << before;
}

} // namespace
