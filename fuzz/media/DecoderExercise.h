#pragma once

#include "mci/decoders/Decoder.h"

namespace fuzz {

// What the playback thread asks of a decoder: the first seconds, a seek to the
// middle and back to the start, and the length scan. Faults on a broken promise;
// mci::Error (a DecodeError among them) passes through.
void ExerciseDecoder(mci::Decoder& decoder);

} // namespace fuzz
