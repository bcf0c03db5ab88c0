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
// between: gapless, 16-bit, the rate and channels of its first frame kept
// throughout (as one output must, where a resync lands on a header of another
// format); over damage as far as its default resync limit goes, or without limit.
enum class Resync { Limited, Unlimited };
Pcm DecodeWithMpg123(const std::filesystem::path& mp3, Resync resync = Resync::Limited);

// The reference command-line decoders, run on a file of the given rate and
// channels: what each gets out of it as 16-bit PCM, also when it says the
// file is damaged (flac decodes through errors, -F; mpg123 resyncs without
// limit, as the player does). Libmpg123 is DecodeWithMpg123 without limit:
// where a resync lands on a header of another format, the mpg123 program
// stops and turns gapless decoding off; its library plays on.
enum class ReferenceTool { Sox, Flac, Oggdec, Mpg123, Libmpg123 };
const char* ToolName(ReferenceTool tool);
Pcm DecodeWithTool(const std::filesystem::path& file, ReferenceTool tool, int rate, int channels);

} // namespace test_support
