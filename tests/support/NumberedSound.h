#pragma once
// Sound whose every frame carries its own number: played and recorded at a
// sink's monitor, it tells exactly which frames were heard and in what order,
// so each gap and each repeat is counted to the frame.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace test_support {

// 44.1 kHz stereo 16-bit, as the private servers' sinks play it.
inline constexpr int kNumberedRate = 44100;

// A WAV of `frames` numbered frames, in dir.
std::filesystem::path MakeNumberedWav(const std::filesystem::path& dir, const std::string& name, std::int64_t frames);

// Frames [first, end) of numbered sound, heard one after the other.
struct Stretch {
    std::int64_t first = 0;
    std::int64_t end = 0;
};

// The stretches of a stereo recording of numbered sound, in the order heard:
// silence, or a frame that is not the one after the frame before, begins a
// new stretch; the silence is left out.
std::vector<Stretch> HeardStretches(std::span<const std::int16_t> recorded);

// "[0, 13230) [13230, 44100)": for a failure message.
std::string Describe(const std::vector<Stretch>& stretches);

} // namespace test_support
