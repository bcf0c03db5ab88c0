/*
 * Decodes a file to 16-bit PCM for comparison, either in-process through libmpg123 or by running a
 * command-line decoder. The tools write raw samples to a file beside the input, which is read back
 * and removed. The library path throws when it fails, while a tool's exit status is ignored and
 * whatever it wrote counts as its result.
 */
#include "tests/support/ReferenceDecode.h"

#include "tests/support/Fixtures.h"
#include "tests/support/Tool.h"

#include <memory>
#include <mpg123.h>
#include <stdexcept>

namespace test_support {

Pcm DecodeWithMpg123(const std::filesystem::path& mp3, Resync resync)
{
    const std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> handle(mpg123_new(nullptr, nullptr), &mpg123_delete);
    mpg123_handle* mh = handle.get();
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Minus one lifts the limit on how far the library searches for the next header.
    if (resync == Resync::Unlimited)
        mpg123_param(mh, MPG123_RESYNC_LIMIT, -1, 0.0);
    if (mpg123_open(mh, mp3.c_str()) != MPG123_OK)
        throw std::runtime_error("mpg123 cannot open " + mp3.string());
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || encoding != MPG123_ENC_SIGNED_16) {
        throw std::runtime_error("mpg123 finds no 16-bit stream in " + mp3.string());
    }
    // All output formats are cleared and just the first frame's allowed, so a later header of
    // another format cannot change the layout of the samples already collected.
    mpg123_format_none(mh);
    mpg123_format(mh, rate, channels, MPG123_ENC_SIGNED_16);
    Pcm pcm{static_cast<int>(rate), channels, {}};
    std::vector<std::int16_t> block(8192);
    for (;;) {
        std::size_t bytes = 0;
        const int result = mpg123_read(mh, block.data(), block.size() * sizeof(std::int16_t), &bytes);
        // Samples are kept before the result is looked at, because the call that ends the stream
        // or reports an error may still have delivered some. The count is in bytes, two to a
        // sample.
        pcm.samples.insert(pcm.samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(bytes / 2));
        if (result == MPG123_DONE)
            break;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            throw std::runtime_error("mpg123 fails on " + mp3.string() + ": " + mpg123_strerror(mh));
        }
    }
    return pcm;
}

const char* ToolName(ReferenceTool tool)
{
    switch (tool) {
    case ReferenceTool::Sox: return "sox";
    case ReferenceTool::Flac: return "flac";
    case ReferenceTool::Oggdec: return "oggdec";
    case ReferenceTool::Mpg123: return "mpg123";
    case ReferenceTool::Libmpg123: return "libmpg123";
    }
    return "?";
}

Pcm DecodeWithTool(const std::filesystem::path& file, ReferenceTool tool, int rate, int channels)
{
    // The given rate and channels go unused here: the result carries those found in the stream.
    if (tool == ReferenceTool::Libmpg123)
        return DecodeWithMpg123(file, Resync::Unlimited);
    const std::string out = file.string() + "." + ToolName(tool) + ".raw";
    // Raw output has no header to describe it, so sample format options are spelled out where a
    // tool needs them, to match the signed little-endian pairs read below.
    switch (tool) {
    case ReferenceTool::Sox:
        RunToolForStatus({"sox", "-V0", file.string(), "-t", "raw", "-e", "signed-integer", "-b", "16", "-L", out});
        break;
    case ReferenceTool::Flac:
        RunToolForStatus({"flac", "-d", "-F", "-s", "-f", "--force-raw-format", "--endian=little", "--sign=signed",
                          "-o", out, file.string()});
        break;
    case ReferenceTool::Oggdec:
        RunToolForStatus({"oggdec", "-Q", "-R", "-b", "16", "-e", "0", "-s", "1", "-o", out, file.string()});
        break;
    case ReferenceTool::Mpg123:
        RunToolForStatus({"mpg123", "-q", "--resync-limit", "-1", "-e", "s16", "-O", out, file.string()});
        break;
    case ReferenceTool::Libmpg123: break; // decoded in-process above
    }
    Pcm pcm{rate, channels, {}};
    // A tool that wrote no file gives an empty result with the requested rate and channels.
    if (!std::filesystem::exists(out))
        return pcm;
    const auto bytes = ReadBytes(out);
    std::filesystem::remove(out);
    pcm.samples.resize(bytes.size() / 2);
    // Low byte first: 34 12 becomes 0x1234. An odd byte at the end is dropped.
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return pcm;
}

} // namespace test_support
