#pragma once

#include <memory>

#include "mci/decoders/Decoder.h"
#include "mci/probe/ProbedFile.h"

namespace mci {

// The Vorbis decoder's place in the decoder table: an Ogg stream whose first
// logical stream begins with Vorbis's identification header.
bool IsOggVorbis(const ProbedFile& probed);
std::unique_ptr<Decoder> OpenOggVorbis(const ProbedFile& probed);

} // namespace mci
