#include <random>
#include <stdexcept>

#include "tests/support/Fixtures.h"
#include "tests/support/MpegFrames.h"

namespace test_support {
namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

} // namespace

fs::path MakeZeroBytes(const fs::path& dir, const std::string& name) { return WriteBytes(dir, name, {}); }

fs::path MakeRandomBytes(const fs::path& dir, const std::string& name, std::size_t size, std::uint32_t seed)
{
    return WriteBytes(dir, name, RandomBytes(size, seed));
}

fs::path MakeTextFile(const fs::path& dir, const std::string& name)
{
    const std::string text = "Shopping list\n- bread\n- milk\n- a new pair of headphones\n"
                             "This is a plain text file that only has the name of a song.\n";
    return WriteBytes(dir, name, {text.begin(), text.end()});
}

fs::path MakeTruncatedMidFrame(const fs::path& mp3, const fs::path& dir, const std::string& name)
{
    auto bytes = ReadBytes(mp3);
    const auto frames = FindMpegFrames(bytes);
    if (frames.size() < 3)
        throw std::runtime_error("too few frames to truncate " + mp3.string());
    const MpegFrame& cut = frames[frames.size() * 2 / 3];
    bytes.resize(cut.offset + cut.size / 2);
    return WriteBytes(dir, name, bytes);
}

fs::path MakeOverwrittenMiddle(const fs::path& mp3, const fs::path& dir, const std::string& name, std::size_t bytes,
                               std::uint32_t seed)
{
    auto content = ReadBytes(mp3);
    if (content.size() < bytes * 3)
        throw std::runtime_error("too short to overwrite its middle: " + mp3.string());
    const auto junk = RandomBytes(bytes, seed);
    std::copy(junk.begin(), junk.end(), content.begin() + static_cast<std::ptrdiff_t>((content.size() - bytes) / 2));
    return WriteBytes(dir, name, content);
}

fs::path MakeJunkPrefixed(const fs::path& file, const fs::path& dir, const std::string& name, std::size_t bytes)
{
    auto content = RandomBytes(bytes, 7);
    const auto original = ReadBytes(file);
    content.insert(content.end(), original.begin(), original.end());
    return WriteBytes(dir, name, content);
}

} // namespace test_support
