#include "tests/support/MpegStreams.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "tests/support/Fixtures.h"
#include "tests/support/MpegFrames.h"
#include "tests/support/Tool.h"

namespace test_support {
namespace {

fs::path Encode(const fs::path& dir, const std::string& name, const ToneShape& tone, std::vector<std::string> command)
{
    const fs::path wav = MakeWav(dir, name + ".source.wav", tone);
    const fs::path out = dir / name;
    command.insert(command.end(), {wav.string(), out.string()});
    RunTool(command);
    fs::remove(wav);
    return out;
}

std::vector<MpegFrame> FramesOf(const std::vector<std::uint8_t>& bytes, const fs::path& file)
{
    auto frames = FindMpegFrames(bytes);
    if (frames.size() < 3)
        throw std::runtime_error("too few Layer III frames in " + file.string());
    return frames;
}

void Append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t size)
{
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(at);
    out.insert(out.end(), begin, begin + static_cast<std::ptrdiff_t>(size));
}

void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
}

} // namespace

fs::path EncodeWithLame(const fs::path& dir, const std::string& name, const ToneShape& tone,
                        const std::vector<std::string>& options)
{
    std::vector<std::string> command = {"lame", "--quiet", "--noreplaygain"};
    command.insert(command.end(), options.begin(), options.end());
    return Encode(dir, name, tone, command);
}

fs::path EncodeWithTwolame(const fs::path& dir, const std::string& name, const ToneShape& tone,
                           const std::vector<std::string>& options)
{
    std::vector<std::string> command = {"twolame", "--quiet"};
    command.insert(command.end(), options.begin(), options.end());
    return Encode(dir, name, tone, command);
}

fs::path MakeInterleavedFrames(const fs::path& dir, const std::string& name, const std::vector<fs::path>& streams)
{
    std::vector<std::vector<std::uint8_t>> bytes;
    std::vector<std::vector<MpegFrame>> frames;
    std::size_t rounds = SIZE_MAX;
    for (const auto& stream : streams) {
        bytes.push_back(ReadBytes(stream));
        frames.push_back(FramesOf(bytes.back(), stream));
        rounds = std::min(rounds, frames.back().size());
    }
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < rounds; ++i) {
        for (std::size_t s = 0; s < streams.size(); ++s)
            Append(out, bytes[s], frames[s][i].offset, frames[s][i].size);
    }
    return WriteBytes(dir, name, out);
}

fs::path MakeConcatenated(const fs::path& dir, const std::string& name, const std::vector<fs::path>& streams)
{
    std::vector<std::uint8_t> out;
    for (const auto& stream : streams) {
        const auto bytes = ReadBytes(stream);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return WriteBytes(dir, name, out);
}

fs::path MakeCutBy(const fs::path& file, const fs::path& dir, const std::string& name, std::size_t bytes)
{
    auto content = ReadBytes(file);
    if (content.size() <= bytes)
        throw std::runtime_error("nothing left of " + file.string() + " cut by " + std::to_string(bytes));
    content.resize(content.size() - bytes);
    return WriteBytes(dir, name, content);
}

fs::path MakeCutAfterAFrame(const fs::path& mp3, const fs::path& dir, const std::string& name)
{
    auto bytes = ReadBytes(mp3);
    const auto frames = FramesOf(bytes, mp3);
    const MpegFrame& last = frames[frames.size() * 2 / 3];
    bytes.resize(last.offset + last.size);
    return WriteBytes(dir, name, bytes);
}

fs::path MakePartialFrameAppended(const fs::path& mp3, const fs::path& dir, const std::string& name)
{
    auto bytes = ReadBytes(mp3);
    const auto frames = FramesOf(bytes, mp3);
    const MpegFrame& middle = frames[frames.size() / 2];
    const auto copy = bytes;
    Append(bytes, copy, middle.offset, middle.size / 2);
    return WriteBytes(dir, name, bytes);
}

fs::path MakeFrameCutInTheMiddle(const fs::path& mp3, const fs::path& dir, const std::string& name)
{
    auto bytes = ReadBytes(mp3);
    const auto frames = FramesOf(bytes, mp3);
    const MpegFrame& middle = frames[frames.size() / 2];
    const auto rest = static_cast<std::ptrdiff_t>(middle.offset + middle.size / 2);
    bytes.erase(bytes.begin() + rest,
                bytes.begin() + rest + static_cast<std::ptrdiff_t>(middle.size - middle.size / 2));
    return WriteBytes(dir, name, bytes);
}

fs::path WithVbriHeader(const fs::path& mp3, const fs::path& dir, const std::string& name)
{
    auto bytes = ReadBytes(mp3);
    const auto frames = FramesOf(bytes, mp3);
    const bool mpeg1_stereo = (bytes[1] & 0x18) == 0x18 && (bytes[3] >> 6) != 3;
    if (frames.front().offset != 0 || !mpeg1_stereo)
        throw std::runtime_error("not an MPEG-1 stereo stream from its first byte: " + mp3.string());
    // "VBRI", version, delay, quality, bytes, frames, and an empty seek table:
    // entries, their scale, entry size and frames per entry.
    constexpr std::size_t at = 4 + 32;
    const std::string magic = "VBRI";
    std::copy(magic.begin(), magic.end(), bytes.begin() + at);
    PutBigEndian(bytes, at + 4, 1, 2);
    PutBigEndian(bytes, at + 6, 0, 2);
    PutBigEndian(bytes, at + 8, 75, 2);
    PutBigEndian(bytes, at + 10, static_cast<std::uint32_t>(bytes.size()), 4);
    PutBigEndian(bytes, at + 14, static_cast<std::uint32_t>(frames.size()), 4);
    PutBigEndian(bytes, at + 18, 0, 2);
    PutBigEndian(bytes, at + 20, 1, 2);
    PutBigEndian(bytes, at + 22, 2, 2);
    PutBigEndian(bytes, at + 24, 1, 2);
    return WriteBytes(dir, name, bytes);
}

} // namespace test_support
