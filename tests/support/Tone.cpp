#include "tests/support/Tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace test_support {

std::vector<std::int16_t> ToneSamples(const ToneShape& tone)
{
    const auto frames = static_cast<std::size_t>(std::lround(tone.seconds * tone.sample_rate));
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(tone.channels));
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < tone.channels; ++c) {
            const double phase =
                2.0 * std::numbers::pi * tone.ChannelFrequency(c) * static_cast<double>(i) / tone.sample_rate;
            samples[i * static_cast<std::size_t>(tone.channels) + static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(std::lround(32767.0 * tone.amplitude * std::sin(phase)));
        }
    }
    return samples;
}

double ToneLevel(std::span<const std::int16_t> samples, int channels, int channel, int sample_rate, double frequency_hz)
{
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    if (frames == 0)
        return 0.0;
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency_hz / sample_rate);
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double x = samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] / 32768.0;
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(frames);
}

bool HoldsTone(std::span<const std::int16_t> samples, const ToneShape& tone, double seconds)
{
    const auto channels = static_cast<std::size_t>(tone.channels);
    const auto frames = static_cast<std::size_t>(seconds * tone.sample_rate);
    const std::size_t window = frames * channels;
    const std::size_t step = std::max<std::size_t>(frames / 2, 1) * channels;
    if (window == 0)
        return false;
    // Windows overlapping by half, so a stretch of the tone is never split between two.
    for (std::size_t start = 0; start + window <= samples.size(); start += step) {
        const auto stretch = samples.subspan(start, window);
        bool all = true;
        for (int c = 0; c < tone.channels && all; ++c) {
            const double level = ToneLevel(stretch, tone.channels, c, tone.sample_rate, tone.ChannelFrequency(c));
            all = level >= tone.amplitude / 2;
        }
        if (all)
            return true;
    }
    return false;
}

double ZeroCrossingFrequency(std::span<const std::int16_t> samples, int channels, int channel, int sample_rate)
{
    // A crossing counts only after the signal went clearly negative, so noise around zero adds none.
    constexpr int kHysteresis = 300;
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t crossings = 0;
    bool armed = false;
    for (std::size_t i = 0; i < frames; ++i) {
        const int now = samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
        if (now < -kHysteresis)
            armed = true;
        if (!armed || now < 0)
            continue;
        armed = false;
        if (crossings == 0)
            first = i;
        last = i;
        ++crossings;
    }
    if (crossings < 2)
        return 0.0;
    return static_cast<double>(crossings - 1) * sample_rate / static_cast<double>(last - first);
}

} // namespace test_support
