#include "tests/support/NumberedSound.h"

#include <fstream>
#include <optional>
#include <stdexcept>

namespace test_support {
namespace {

// A frame's number in two channels, neither of them ever 0, so that no
// numbered frame is taken for silence.
constexpr std::int64_t kPerChannel = 32000;

std::optional<std::int64_t> Number(std::int16_t left, std::int16_t right)
{
    if (left < 1 || left > kPerChannel || right < 1)
        return std::nullopt;
    return (right - 1) * kPerChannel + (left - 1);
}

void Put(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(value >> (8 * i)));
}

} // namespace

std::filesystem::path MakeNumberedWav(const std::filesystem::path& dir, const std::string& name, std::int64_t frames)
{
    if (frames < 0 || frames / kPerChannel >= 32767)
        throw std::invalid_argument("too many frames to number");
    const auto path = dir / name;
    std::ofstream out(path, std::ios::binary);
    const auto data_bytes = static_cast<std::uint32_t>(frames * 4);
    out.write("RIFF", 4);
    Put(out, 36 + data_bytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, 2, 2);
    Put(out, kNumberedRate, 4);
    Put(out, kNumberedRate * 4, 4);
    Put(out, 4, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, data_bytes, 4);
    for (std::int64_t n = 0; n < frames; ++n) {
        Put(out, static_cast<std::uint32_t>(1 + n % kPerChannel), 2);
        Put(out, static_cast<std::uint32_t>(1 + n / kPerChannel), 2);
    }
    if (!out.flush())
        throw std::runtime_error("could not write " + path.string());
    return path;
}

std::vector<Stretch> HeardStretches(std::span<const std::int16_t> recorded)
{
    std::vector<Stretch> stretches;
    bool silent = true;
    for (std::size_t i = 0; i + 1 < recorded.size(); i += 2) {
        const auto number = Number(recorded[i], recorded[i + 1]);
        if (!number) {
            silent = true;
            continue;
        }
        if (silent || stretches.back().end != *number)
            stretches.push_back({*number, *number});
        stretches.back().end = *number + 1;
        silent = false;
    }
    return stretches;
}

std::string Describe(const std::vector<Stretch>& stretches)
{
    std::string text;
    for (const Stretch& stretch : stretches)
        text += (text.empty() ? "[" : " [") + std::to_string(stretch.first) + ", " + std::to_string(stretch.end) + ")";
    return text.empty() ? "nothing" : text;
}

} // namespace test_support
