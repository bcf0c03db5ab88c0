#include "mci/decoders/vorbis/VorbisEntry.h"

#include "mci/decoders/vorbis/VorbisDecoder.h"

namespace mci {

bool IsOggVorbis(const ProbedFile& probed) { return probed.ogg && probed.ogg->codec == OggCodec::Vorbis; }

// libvorbisfile is given the stream from its first page on.
std::unique_ptr<Decoder> OpenOggVorbis(const ProbedFile& probed)
{
    const auto first_page = static_cast<std::int64_t>(probed.ogg.value().first_page);
    return std::make_unique<VorbisDecoder>(probed.file, probed.ToFileEnd(first_page));
}

} // namespace mci
