#include "mci/decoders/mpg123/MpegAudioEntry.h"

#include <algorithm>
#include <optional>
#include <span>

#include "mci/decoders/mpg123/Mpg123Decoder.h"
#include "mci/probe/MpegProbe.h"

namespace mci {
namespace {

// The frame chain is looked for in the head bytes short of any trailing tags,
// so that a short file's last frame is known to end its audio.
std::optional<MpegStream> StreamIn(const ProbedFile& probed)
{
    const auto before_tags = std::min<std::int64_t>(probed.head.size(), probed.end - probed.begin);
    const auto window = std::span(probed.head).first(static_cast<std::size_t>(before_tags));
    return FindMpegStream(window, probed.begin + static_cast<std::int64_t>(window.size()) == probed.end);
}

} // namespace

bool IsMpegAudio(const ProbedFile& probed) { return StreamIn(probed).has_value(); }

std::unique_ptr<Decoder> OpenMpegAudio(const ProbedFile& probed)
{
    const MpegStream stream = StreamIn(probed).value();
    const ByteRange audio{probed.begin + stream.first_frame, probed.end};
    return std::make_unique<Mpg123Decoder>(probed.file, audio, stream.header_frames, stream.vbri_frames);
}

} // namespace mci
