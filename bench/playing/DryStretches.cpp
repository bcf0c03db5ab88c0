// dry_stretches FILE
// Reads a raw recording of a sink's monitor (interleaved signed 16-bit
// stereo at 44.1 kHz) and prints one line per stretch of at least 1 ms in
// which every sample is exactly zero, in ms from the recording's start:
//   dry at=<ms> for=<ms>
// A null sink plays digital zeros where a stream it plays has nothing for it,
// and a sound that never falls silent has no such stretch of its own, so
// each line is a moment the stream ran dry. Silence the recording starts
// with is left out: it is the recorder's own (PipeWire hands a new recorder a
// quantum of it before its link carries the sink's sound).

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr long kShortest = kRate / 1000;

void Print(long first, long frames)
{
    if (frames >= kShortest)
        std::printf("dry at=%ld for=%ld\n", first * 1000 / kRate, frames * 1000 / kRate);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dry_stretches FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "dry_stretches: %s: cannot be read\n", argv[1]);
        return 1;
    }
    std::vector<std::int16_t> frame(kChannels);
    long at = 0;
    long silent_from = -1;
    bool heard = false;
    for (; in.read(reinterpret_cast<char*>(frame.data()), kChannels * 2); ++at) {
        const bool silent = frame[0] == 0 && frame[1] == 0;
        if (silent && silent_from < 0)
            silent_from = at;
        if (!silent && silent_from >= 0 && heard)
            Print(silent_from, at - silent_from);
        if (!silent) {
            silent_from = -1;
            heard = true;
        }
    }
    if (silent_from >= 0 && heard)
        Print(silent_from, at - silent_from);
    return 0;
}
