#include "mci/decoders/sndfile/SndfileEntry.h"

#include "mci/decoders/sndfile/SndfileDecoder.h"
#include "mci/probe/ContainerProbe.h"
#include "mci/probe/OggProbe.h"

namespace mci {

// Vorbis is libvorbisfile's alone, so that libsndfile never opens it: where
// its Ogg code fails on a damaged Vorbis stream, it leaks what libvorbis had
// allocated.
bool IsSoundFile(const ProbedFile& probed)
{
    const auto container = FindContainer(probed.head);
    if (container != Container::Ogg)
        return container.has_value();
    return FindOggStream(probed.head).value().codec != OggCodec::Vorbis;
}

// An Ogg stream is given from its first page on.
std::unique_ptr<Decoder> OpenSoundFile(const ProbedFile& probed)
{
    const Container container = FindContainer(probed.head).value();
    const auto ogg = container == Container::Ogg ? FindOggStream(probed.head) : std::nullopt;
    const auto skip = static_cast<std::int64_t>(ogg ? ogg->first_page : 0);
    return std::make_unique<SndfileDecoder>(probed.file, probed.ToFileEnd(skip), container);
}

} // namespace mci
