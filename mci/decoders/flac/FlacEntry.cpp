/*
 * Claims a file by its container or by leading FLAC frames, then builds the decoder over the range
 * ToFileEnd gives.
 */
#include "mci/decoders/flac/FlacEntry.h"

#include "mci/decoders/flac/FlacDecoder.h"
#include "mci/probe/FlacProbe.h"

namespace mci {

bool IsFlac(const ProbedFile& probed) { return probed.container == Container::Flac || StartsWithFlacFrames(probed); }

std::unique_ptr<Decoder> OpenFlac(const ProbedFile& probed)
{
    return std::make_unique<FlacDecoder>(probed.file, probed.ToFileEnd());
}

} // namespace mci
