// e2e_pcm FILE [RATE CHANNELS [FROM]]
// Reads what SDL's disk audio driver wrote (raw interleaved signed 16-bit,
// native order, in the format the player opened the device with) and prints
//   frames=<all frames> loud=<frames above the silence threshold> freq=<Hz> onset=<Hz>
// where freq is the tone frequency of the most recent loud stretch, counted
// from zero crossings of the first channel (0 when nothing is loud), and
// onset that of the first 0.1 s of sound at or after frame FROM (default 0).
// A missing file is reported as all zeros: the device is only opened on Play.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "RawPcm.h"

namespace {

constexpr double kWindowSeconds = 0.2;
constexpr double kGapSeconds = 0.002; // a tone of 250 Hz or more is never this quiet

// Zero crossings of channel 0 over the last loud window before the last loud frame.
double RecentFrequency(const std::vector<std::int16_t>& samples, std::size_t frames, int channels, int rate)
{
    std::size_t last = frames;
    while (last > 0 && !Loud(&samples[(last - 1) * channels], channels))
        --last;
    if (last == 0)
        return 0;
    // A tone passes through quiet samples at each zero crossing: only a
    // longer quiet gap ends the stretch.
    std::size_t window = static_cast<std::size_t>(kWindowSeconds * rate);
    std::size_t gap = static_cast<std::size_t>(kGapSeconds * rate);
    std::size_t first = last, lastLoud = last;
    while (first > 0 && last - first < window && lastLoud - first < gap)
        if (Loud(&samples[(--first) * channels], channels))
            lastLoud = first;
    first = std::max(first, lastLoud);
    return ZeroCrossingFrequency(samples, first, last, channels, rate);
}

// The tone of the first 0.1 s of sound at or after frame `from`: where playback picked up.
double OnsetFrequency(const std::vector<std::int16_t>& samples, std::size_t frames, int channels, int rate,
                      std::size_t from)
{
    std::size_t first = from;
    while (first < frames && !Loud(&samples[first * channels], channels))
        ++first;
    const std::size_t last = std::min(frames, first + static_cast<std::size_t>(rate / 10));
    return ZeroCrossingFrequency(samples, first, last, channels, rate);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s FILE [RATE CHANNELS [FROM]]\n", argv[0]);
        return 2;
    }
    int rate = argc == 4 ? std::atoi(argv[2]) : 44100;
    int channels = argc == 4 ? std::atoi(argv[3]) : 2;
    std::vector<std::int16_t> samples = ReadSamples(argv[1]);
    std::size_t frames = samples.size() / channels;
    std::size_t loud = 0;
    for (std::size_t f = 0; f < frames; ++f)
        loud += Loud(&samples[f * channels], channels);
    const std::size_t from = argc == 5 ? std::strtoull(argv[4], nullptr, 10) : 0;
    std::printf("frames=%zu loud=%zu freq=%.0f onset=%.0f\n", frames, loud,
                RecentFrequency(samples, frames, channels, rate),
                OnsetFrequency(samples, frames, channels, rate, from));
    return 0;
}
