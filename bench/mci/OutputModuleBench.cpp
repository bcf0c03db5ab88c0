// The time the playback thread spends loading the sound outputs' module, with
// libpulse, SDL2 and theirs, against the 100 ms within which what the user
// hears follows the buttons. Run it afresh each time: only a process's first
// load counts (and a warm file cache, as on a desktop).
//
//   build/bin/output_module_bench

#include <chrono>
#include <cstdio>

#include "mci/Error.h"
#include "mci/outputs/OutputModule.h"

int main()
{
    constexpr double kLimitMs = 100.0;
    try {
        const auto file = mci::InstalledOutputModule();
        const auto start = std::chrono::steady_clock::now();
        const mci::OutputModule module(file);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::printf("output_module_load: %.3f ms (%.2f x of limit)\n", took.count(), took.count() / kLimitMs);
        return 0;
    } catch (const mci::Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
