#pragma once

#include <memory>

#include "mci/decoders/Decoder.h"
#include "mci/probe/ProbedFile.h"

namespace mci {

// libmpg123's place in the decoder table: MPEG audio (MP3, MP2), found by a
// chain of frame headers between the tags.
bool IsMpegAudio(const ProbedFile& probed);
std::unique_ptr<Decoder> OpenMpegAudio(const ProbedFile& probed);

} // namespace mci
