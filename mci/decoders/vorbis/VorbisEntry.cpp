#include "mci/decoders/vorbis/VorbisEntry.h"

#include "mci/decoders/vorbis/VorbisDecoder.h"
#include "mci/probe/ContainerProbe.h"
#include "mci/probe/Magic.h"

namespace mci {

bool IsOggVorbis(const ProbedFile& probed)
{
    return FindContainer(probed.head) == Container::Ogg && MagicAt(probed.head, 28, "\x01vorbis");
}

std::unique_ptr<Decoder> OpenOggVorbis(const ProbedFile& probed)
{
    return std::make_unique<VorbisDecoder>(probed.file, probed.ToFileEnd());
}

} // namespace mci
