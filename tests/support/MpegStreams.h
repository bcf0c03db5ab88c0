#pragma once

// Streams of MPEG audio made at test time as encoders, tools and damage
// leave them: encoded by lame or twolame, Layer I written here, and put
// together from the frames of several streams. Each maker writes dir/name
// and returns that path.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Tone.h"

namespace test_support {

namespace fs = std::filesystem;

// The tone encoded by lame (Layer III) or twolame (Layer II), given the
// encoder's own options.
fs::path EncodeWithLame(const fs::path& dir, const std::string& name, const ToneShape& tone,
                        const std::vector<std::string>& options);
fs::path EncodeWithTwolame(const fs::path& dir, const std::string& name, const ToneShape& tone,
                           const std::vector<std::string>& options);

// Layer I, which no encoder at hand writes: valid frames of random bit
// allocations, scale factors and samples, MPEG-1 (32, 44.1, 48 kHz) or
// MPEG-2 (16, 22.05, 24 kHz), no CRC. They decode to noise, the same noise in
// every decoder.
enum class ChannelMode { Stereo = 0, Dual = 2, Mono = 3 };
struct Layer1Stream {
    int sample_rate = 44100;
    ChannelMode mode = ChannelMode::Stereo;
    int bitrate_index = 12; // 384 kbit/s at MPEG-1, 192 at MPEG-2
    int frames = 100;
    std::uint32_t seed = 1;
};
fs::path MakeLayer1(const fs::path& dir, const std::string& name, const Layer1Stream& stream);

// The frames of Layer III streams without Xing/Info frames (lame -t), taken
// in turn, one from each, as long as every stream has one: a stream whose
// format changes with every frame. Encoded without bit reservoir (lame
// --nores), each frame holds all its own data.
fs::path MakeInterleavedFrames(const fs::path& dir, const std::string& name, const std::vector<fs::path>& streams);
// The streams one after the other, byte for byte.
fs::path MakeConcatenated(const fs::path& dir, const std::string& name, const std::vector<fs::path>& streams);

// A copy of file without its last `bytes` bytes.
fs::path MakeCutBy(const fs::path& file, const fs::path& dir, const std::string& name, std::size_t bytes);
// A copy of a Layer III stream cut where a frame ends, two thirds into it.
fs::path MakeCutAfterAFrame(const fs::path& mp3, const fs::path& dir, const std::string& name);
// A copy of a Layer III stream with the first half of its middle frame
// repeated after its last: what a copy that went on past the end leaves.
fs::path MakePartialFrameAppended(const fs::path& mp3, const fs::path& dir, const std::string& name);
// A copy of a Layer III stream whose middle frame lost its second half, the
// frames after it kept: a frame cut short, then more frames.
fs::path MakeFrameCutInTheMiddle(const fs::path& mp3, const fs::path& dir, const std::string& name);
// A copy of an MPEG-1 stereo Layer III stream without Xing/Info frame whose
// first frame carries a VBRI header counting all its frames, that one
// among them.
fs::path WithVbriHeader(const fs::path& mp3, const fs::path& dir, const std::string& name);

} // namespace test_support
