#pragma once

#include <memory>

#include "mci/decoders/Decoder.h"
#include "mci/probe/ProbedFile.h"

namespace mci {

// libsndfile's place in the decoder table: a file whose audio starts with the
// signature of a container it plays (WAV, AIFF, FLAC), or an Ogg stream of
// any codec but Vorbis (so Ogg Opus).
bool IsSoundFile(const ProbedFile& probed);
std::unique_ptr<Decoder> OpenSoundFile(const ProbedFile& probed);

} // namespace mci
