/*
 * Holds one process-wide copy of the struct; the texts it points to stay the caller's.
 */
#include "mci/SoundServerNames.h"

namespace mci {
namespace {

SoundServerNames shown;

} // namespace

void ShowToSoundServerAs(const SoundServerNames& names) noexcept { shown = names; }

const SoundServerNames& NamesShownToSoundServer() noexcept { return shown; }

} // namespace mci
