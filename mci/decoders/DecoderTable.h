#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "mci/decoders/Decoder.h"
#include "mci/probe/ProbedFile.h"

namespace mci {

// One decoder a file can be played with: its name, whether the file's bytes
// are surely its own (never a guess), and how to open it on them. Opening
// throws Error naming the file when the decoder cannot read it after all.
struct DecoderEntry {
    std::string_view name;
    bool (*claims)(const ProbedFile& probed);
    std::unique_ptr<Decoder> (*open)(const ProbedFile& probed);
};

// The decoders, in the order their probes are asked: the reference libraries
// of FLAC and Ogg Vorbis, libsndfile for the other containers, then MPEG audio,
// whose frame chain is looked for only where no container's signature is.
std::span<const DecoderEntry> DecoderTable();

} // namespace mci
