#include "mci/outputs/OutputTable.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/outputs/OutputModule.h"

namespace mci {
namespace {

// Names the one driver to use; unset or empty, the table is walked.
constexpr const char* kOutputVariable = "TOLVAR_AUDIO_OUTPUT";

// "\"pulse\" or \"sdl\"": the names the variable takes, for a message.
std::string DriverNames(std::span<const OutputDriver> table)
{
    std::string names;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i > 0)
            names += i + 1 == table.size() ? " or " : ", ";
        names += "\"" + std::string(table[i].name) + "\"";
    }
    return names;
}

} // namespace

SystemOutputFactory::SystemOutputFactory()
{
    const char* setting = std::getenv(kOutputVariable);
    if (setting && *setting)
        setting_ = setting;
}

SystemOutputFactory::~SystemOutputFactory() = default;

void SystemOutputFactory::Choose(std::span<const OutputDriver> table)
{
    drivers_ = table;
    if (setting_) {
        const auto named = std::find_if(table.begin(), table.end(),
                                        [&](const OutputDriver& driver) { return driver.name == *setting_; });
        if (named == table.end()) {
            refusal_ = msg::UnknownSoundOutput(kOutputVariable, *setting_, DriverNames(table));
        } else {
            drivers_ = std::span(named, 1);
            named_ = true;
        }
    }
    table_taken_ = true;
}

void SystemOutputFactory::Prepare() noexcept
{
    if (table_taken_)
        return;
    try {
        Choose(LoadedOutputDrivers());
    } catch (...) {
        // Open loads it again and reports why it cannot.
    }
}

std::unique_ptr<Output> SystemOutputFactory::Open(const Format& format, const std::string& name, PcmSource& source,
                                                  std::stop_token cancel)
{
    if (!table_taken_)
        Choose(LoadedOutputDrivers());
    if (refusal_)
        throw Error(ErrorKind::NoOutput, *refusal_);
    if (!named_)
        return OpenFirst(format, name, source, cancel);
    try {
        return OpenFirst(format, name, source, cancel);
    } catch (const Error& error) {
        throw Error(error.Kind(), msg::NamedSoundOutputFailed(error.what(), kOutputVariable, drivers_.front().name));
    }
}

// Walked from the top on every Open, so that a sound server that answers
// again is used again rather than the driver that stood in for it; each
// driver's factory is kept, with its connection or subsystem.
std::unique_ptr<Output> SystemOutputFactory::OpenFirst(const Format& format, const std::string& name, PcmSource& source,
                                                       std::stop_token cancel)
{
    factories_.resize(drivers_.size());
    // The best driver's reason is the one to tell: a sound server's refusal, say, not SDL's after it.
    std::optional<std::string> reason;
    for (std::size_t i = 0; i < drivers_.size(); ++i) {
        const OutputDriver& driver = drivers_[i];
        // A driver asked for by name is opened regardless: its own failure says why it cannot play.
        if (!named_ && driver.available && !driver.available())
            continue;
        if (!factories_[i])
            factories_[i] = driver.make();
        try {
            return factories_[i]->Open(format, name, source, cancel);
        } catch (const Error& error) {
            // Given up on: no other driver is wanted either.
            if (error.Kind() != ErrorKind::NoOutput || cancel.stop_requested())
                throw;
            if (!reason)
                reason = error.what();
        }
    }
    throw Error(ErrorKind::NoOutput, reason.value_or(msg::NoSoundOutput()));
}

} // namespace mci
