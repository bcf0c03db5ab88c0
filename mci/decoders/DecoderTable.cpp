#include "mci/decoders/DecoderTable.h"

#include <array>

#include "mci/decoders/flac/FlacEntry.h"
#include "mci/decoders/mpg123/MpegAudioEntry.h"
#include "mci/decoders/sndfile/SndfileEntry.h"
#include "mci/decoders/vorbis/VorbisEntry.h"

namespace mci {
namespace {

// FLAC and Ogg Vorbis go to their reference libraries, which step over damage
// where libsndfile stops.
constexpr std::array kDecoders{
    DecoderEntry{"flac", &IsFlac, &OpenFlac},
    DecoderEntry{"vorbis", &IsOggVorbis, &OpenOggVorbis},
    DecoderEntry{"sndfile", &IsSoundFile, &OpenSoundFile},
    DecoderEntry{"mpegaudio", &IsMpegAudio, &OpenMpegAudio},
};

} // namespace

std::span<const DecoderEntry> DecoderTable() { return kDecoders; }

} // namespace mci
