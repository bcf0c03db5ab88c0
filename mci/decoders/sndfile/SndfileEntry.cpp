#include "mci/decoders/sndfile/SndfileEntry.h"

#include "mci/decoders/sndfile/SndfileDecoder.h"

namespace mci {

// Vorbis is libvorbisfile's alone, so that libsndfile never opens it: where
// its Ogg code fails on a damaged Vorbis stream, it leaks what libvorbis had
// allocated.
bool IsSoundFile(const ProbedFile& probed)
{
    if (probed.container != Container::Ogg)
        return probed.container.has_value();
    return probed.ogg.value().codec != OggCodec::Vorbis;
}

// An Ogg stream is given from its first page on.
std::unique_ptr<Decoder> OpenSoundFile(const ProbedFile& probed)
{
    const auto skip = static_cast<std::int64_t>(probed.ogg ? probed.ogg->first_page : 0);
    return std::make_unique<SndfileDecoder>(probed.file, probed.ToFileEnd(skip), probed.container.value());
}

} // namespace mci
