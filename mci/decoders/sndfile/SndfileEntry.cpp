#include "mci/decoders/sndfile/SndfileEntry.h"

#include "mci/decoders/sndfile/SndfileDecoder.h"
#include "mci/probe/ContainerProbe.h"

namespace mci {

bool IsSoundFile(const ProbedFile& probed) { return FindContainer(probed.head).has_value(); }

std::unique_ptr<Decoder> OpenSoundFile(const ProbedFile& probed)
{
    return std::make_unique<SndfileDecoder>(probed.file, probed.ToFileEnd(), FindContainer(probed.head).value());
}

} // namespace mci
