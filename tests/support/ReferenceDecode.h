#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

// Interleaved 16-bit PCM.
struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// libmpg123's own decode of an MP3 file, with nothing of the player in
// between: gapless, 16-bit, the stream's own rate and channels.
Pcm DecodeWithMpg123(const std::filesystem::path& mp3);

// The reference command-line decoders, run on a file of the given rate and
// channels: what each gets out of it as 16-bit PCM, also when it says the
// file is damaged (flac decodes through errors, -F).
enum class ReferenceTool { Sox, Flac, Oggdec };
const char* ToolName(ReferenceTool tool);
Pcm DecodeWithTool(const std::filesystem::path& file, ReferenceTool tool, int rate, int channels);

} // namespace test_support
