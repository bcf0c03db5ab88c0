#include "mci/outputs/OutputTable.h"

#include <array>
#include <optional>
#include <string>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/outputs/pulse/PulseOutput.h"
#include "mci/outputs/sdl/SdlOutput.h"

namespace mci {
namespace {

template <class Factory>
std::unique_ptr<OutputFactory> Make()
{
    return std::make_unique<Factory>();
}

constexpr std::array kDrivers{
    // Asking a server first whether it is there would wait on it twice; Open
    // tells one that is not there (try the next) from one that does not answer.
    OutputDriver{"pulse", nullptr, &Make<PulseOutputFactory>},
    OutputDriver{"sdl", &SdlHasAudioDriver, &Make<SdlOutputFactory>},
};

} // namespace

std::span<const OutputDriver> OutputDrivers() { return kDrivers; }

SystemOutputFactory::SystemOutputFactory() = default;
SystemOutputFactory::~SystemOutputFactory() = default;

std::unique_ptr<Output> SystemOutputFactory::Open(const Format& format, PcmSource& source, std::stop_token cancel)
{
    if (chosen_) {
        try {
            return chosen_->Open(format, source, cancel);
        } catch (const Error& error) {
            if (error.Kind() != ErrorKind::NoOutput)
                throw;
            chosen_.reset();
        }
    }
    // The best driver's reason is the one to tell: a sound server's refusal, say, not SDL's after it.
    std::optional<std::string> reason;
    for (const OutputDriver& driver : OutputDrivers()) {
        if (driver.available && !driver.available())
            continue;
        auto factory = driver.make();
        try {
            auto output = factory->Open(format, source, cancel);
            chosen_ = std::move(factory);
            return output;
        } catch (const Error& error) {
            if (error.Kind() != ErrorKind::NoOutput)
                throw;
            if (!reason)
                reason = error.what();
        }
    }
    throw Error(ErrorKind::NoOutput, reason.value_or(msg::NoSoundOutput()));
}

} // namespace mci
