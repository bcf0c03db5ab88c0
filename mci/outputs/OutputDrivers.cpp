#include "mci/outputs/ModuleEntry.h"

#include <array>

#include "mci/outputs/pulse/PulseConnection.h"
#include "mci/outputs/pulse/PulseOutput.h"
#include "mci/outputs/sdl/SdlOutput.h"

namespace mci {
namespace {

template <class Factory>
std::unique_ptr<OutputFactory> Make()
{
    return std::make_unique<Factory>();
}

// The drivers, best first: the desktop's sound server, then SDL (ALSA where
// no server runs).
constexpr std::array kDrivers{
    // Asking a server first whether it is there would wait on it twice; Open
    // tells one that is not there (try the next) from one that does not answer.
    OutputDriver{"pulse", nullptr, &Make<PulseOutputFactory>},
    OutputDriver{"sdl", &SdlHasAudioDriver, &Make<SdlOutputFactory>},
};

constexpr OutputModuleTable kTable{kOutputModuleVersion, kDrivers.data(), kDrivers.size(),
                                   &pulse::NameSoundServerClients};

} // namespace

} // namespace mci

extern "C" const mci::OutputModuleTable* tolvar_output_drivers() { return &mci::kTable; }
