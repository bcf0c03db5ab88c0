// e2e_spans FILE [RATE CHANNELS]
// Reads a raw recording (interleaved signed 16-bit) and prints
// one line per stretch of sound, in milliseconds from the recording's start:
//   span start=<ms> end=<ms> tones=<Hz>,<Hz>,...
// Quiet gaps shorter than 50 ms belong to the stretch around them (a tone
// crosses zero, a decoder may pad a frame); tones are the frequencies of the
// stretch's whole 100 ms windows in order, from zero crossings of the first
// channel. The last line is
//   total=<ms>
// so a caller can map the recording to its own clock from the end.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "RawPcm.h"

namespace {

constexpr double kGapSeconds = 0.05;

struct Span {
    std::size_t first;
    std::size_t last; // one past
};

std::vector<Span> FindSpans(const std::vector<std::int16_t>& samples, int rate, int channels)
{
    const std::size_t frames = samples.size() / channels;
    const auto gap = static_cast<std::size_t>(kGapSeconds * rate);
    std::vector<Span> spans;
    for (std::size_t f = 0; f < frames; ++f) {
        if (!Loud(&samples[f * channels], channels))
            continue;
        if (!spans.empty() && f - spans.back().last <= gap)
            spans.back().last = f + 1;
        else
            spans.push_back({f, f + 1});
    }
    return spans;
}

void PrintTones(const std::vector<std::int16_t>& samples, const Span& span, int rate, int channels)
{
    const auto window = static_cast<std::size_t>(rate / 10);
    const char* separator = "";
    for (std::size_t first = span.first; first + window <= span.last; first += window) {
        std::printf("%s%.0f", separator, ZeroCrossingFrequency(samples, first, first + window, channels, rate, 0.01));
        separator = ",";
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s FILE [RATE CHANNELS]\n", argv[0]);
        return 2;
    }
    const int rate = argc == 4 ? std::atoi(argv[2]) : 44100;
    const int channels = argc == 4 ? std::atoi(argv[3]) : 2;
    const std::vector<std::int16_t> samples = ReadSamples(argv[1]);
    const auto ms = [rate](std::size_t frame) { return static_cast<long long>(frame * 1000 / rate); };
    for (const Span& span : FindSpans(samples, rate, channels)) {
        std::printf("span start=%lld end=%lld tones=", ms(span.first), ms(span.last));
        PrintTones(samples, span, rate, channels);
        std::printf("\n");
    }
    std::printf("total=%lld\n", ms(samples.size() / channels));
    return 0;
}
