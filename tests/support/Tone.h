#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace test_support {

// A sine tone. Channel c carries frequency_hz * (1 + c / 2.0), so a swapped
// or dropped channel shows.
struct ToneShape {
    double frequency_hz = 440.0;
    double seconds = 2.0;
    int sample_rate = 44100;
    int channels = 2;
    double amplitude = 0.5; // of full scale

    double ChannelFrequency(int channel) const { return frequency_hz * (1.0 + channel / 2.0); }
};

// The tone as interleaved 16-bit samples.
std::vector<std::int16_t> ToneSamples(const ToneShape& tone);

// Amplitude (of full scale) of frequency_hz in one channel of interleaved
// samples, by the Goertzel algorithm: about the tone's amplitude when the
// tone is there, near 0 when it is not.
double ToneLevel(std::span<const std::int16_t> samples, int channels, int channel, int sample_rate,
                 double frequency_hz);

// Whether interleaved samples in the tone's format hold the tone somewhere:
// a stretch of `seconds` in which every channel carries its own frequency at
// half the tone's amplitude or more. Silence, noise or another tone do not.
bool HoldsTone(std::span<const std::int16_t> samples, const ToneShape& tone, double seconds = 0.1);

// Frequency of one channel estimated from its rising zero crossings.
double ZeroCrossingFrequency(std::span<const std::int16_t> samples, int channels, int channel, int sample_rate);

} // namespace test_support
