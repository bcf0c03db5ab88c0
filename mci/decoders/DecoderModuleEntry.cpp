#include "mci/decoders/DecoderModuleEntry.h"

namespace mci {
namespace {

constexpr DecoderModuleTable kTable{kDecoderModuleVersion, &OpenMedia};

} // namespace
} // namespace mci

extern "C" const mci::DecoderModuleTable* tolvar_media_opener() { return &mci::kTable; }
