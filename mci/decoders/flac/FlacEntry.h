#pragma once

#include <memory>

#include "mci/decoders/Decoder.h"
#include "mci/probe/ProbedFile.h"

namespace mci {

// The FLAC decoder's place in the decoder table: a file whose audio starts
// with FLAC's signature, or with its frames where a stream was cut from a longer one.
bool IsFlac(const ProbedFile& probed);
std::unique_ptr<Decoder> OpenFlac(const ProbedFile& probed);

} // namespace mci
