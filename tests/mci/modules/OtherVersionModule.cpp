// A module built against later layouts of the driver table and of the
// decoders' table: each entry point answers, with a version the player does
// not know and nothing else.

#include "mci/decoders/DecoderModuleEntry.h"
#include "mci/outputs/ModuleEntry.h"

namespace {

constexpr mci::OutputModuleTable kOutputs{mci::kOutputModuleVersion + 1, nullptr, 0, nullptr};
constexpr mci::DecoderModuleTable kDecoders{mci::kDecoderModuleVersion + 1, nullptr};

} // namespace

extern "C" const mci::OutputModuleTable* tolvar_output_drivers() { return &kOutputs; }
extern "C" const mci::DecoderModuleTable* tolvar_media_opener() { return &kDecoders; }
