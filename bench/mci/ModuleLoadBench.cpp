// The time each of the player's modules takes to load, with the libraries it
// brings: the sound outputs' (libpulse, SDL2 and theirs), which the playback
// thread loads when a file is opened, against the 100 ms within which what
// the user hears follows the buttons; the decoders' (libmpg123, libsndfile,
// libFLAC, libvorbisfile and theirs), which a file opened before the window
// is up waits for on the GUI thread, against the 50 ms the GUI thread may be
// held. Run it afresh each time: only a process's first load counts (and a
// warm file cache, as on a desktop).
//
//   build/bin/module_load_bench

#include <chrono>
#include <cstdio>
#include <functional>

#include "mci/Error.h"
#include "mci/decoders/DecoderModule.h"
#include "mci/outputs/OutputModule.h"

namespace {

void Time(const char* what, double limitMs, const std::function<void()>& load)
{
    const auto start = std::chrono::steady_clock::now();
    load();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%s: %.3f ms (%.2f x of limit)\n", what, took.count(), took.count() / limitMs);
}

} // namespace

int main()
{
    try {
        const auto outputs = mci::InstalledOutputModule();
        const auto decoders = mci::InstalledDecoderModule();
        // In the player's order: libpulse links libsndfile, which the decoders loaded first.
        Time("decoder_module_load", 50.0, [&] { mci::DecoderModule module(decoders); });
        Time("output_module_load", 100.0, [&] { mci::OutputModule module(outputs); });
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
