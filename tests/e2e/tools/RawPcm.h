#pragma once
// Raw recordings as the end-to-end tools read them: interleaved signed 16-bit
// samples in the machine's order (what SDL's disk driver writes, and what
// parec writes as s16le here), which samples are loud, and the tone of a
// stretch from the zero crossings of its first channel (no FFT needed to tell
// test tones apart).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

inline std::vector<std::int16_t> ReadSamples(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::copy_n(bytes.data(), samples.size() * sizeof(std::int16_t), reinterpret_cast<char*>(samples.data()));
    return samples;
}

// Well above dither, far below a test tone.
constexpr int kLoud = 500;

inline bool Loud(const std::int16_t* frame, int channels)
{
    for (int c = 0; c < channels; ++c)
        if (std::abs(frame[c]) > kLoud)
            return true;
    return false;
}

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
