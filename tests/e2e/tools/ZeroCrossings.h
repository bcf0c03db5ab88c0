#pragma once
// The tone of a stretch of raw interleaved samples, from the zero crossings
// of its first channel: enough to tell test tones apart, with no FFT.

#include <cstddef>
#include <cstdint>
#include <vector>

// Hz over frames [first, last); 0 when the stretch is shorter than `shortest` seconds.
inline double ZeroCrossingFrequency(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t last,
                                    int channels, int rate, double shortest = 0.02)
{
    int crossings = 0;
    for (std::size_t f = first + 1; f < last; ++f)
        if ((samples[(f - 1) * channels] < 0) != (samples[f * channels] < 0))
            ++crossings;
    const double seconds = static_cast<double>(last - first) / rate;
    return seconds > shortest ? crossings / 2.0 / seconds : 0;
}
