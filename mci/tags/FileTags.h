#pragma once

#include "mci/tags/Tags.h"

namespace mci {

class Decoder;
struct ProbedFile;

// What the tags of an opened file say: the stream's own (Vorbis comments,
// a container's strings) first, then an ID3v2 tag at its start, then an
// APEv2 and an ID3v1 tag at its end, each filling what those before it left out.
Tags ReadFileTags(const ProbedFile& probed, const Decoder& decoder);

} // namespace mci
