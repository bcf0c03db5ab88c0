#pragma once

#include "mci/probe/ProbedFile.h"

namespace mci {

// Whether the audio of probed is a FLAC stream without its marker and
// metadata, as a stream cut from a longer one is: a frame header at its first
// byte that gives the rate and sample size itself, and the header of a second
// frame of the same stream within the longest the first frame can be, unless
// the file ends before that.
bool StartsWithFlacFrames(const ProbedFile& probed);

} // namespace mci
