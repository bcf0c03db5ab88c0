#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "mci/Output.h"

namespace mci {

// One way to reach the speakers: its name, a quick question whether it can be
// used here at all (none: its Open finds out), and how to make its outputs.
struct OutputDriver {
    std::string_view name;
    bool (*available)();
    std::unique_ptr<OutputFactory> (*make)();
};

// The drivers, best first: the desktop's sound server, then SDL (ALSA where
// no server runs).
std::span<const OutputDriver> OutputDrivers();

// The system's sound output: the first driver, in the table's order, that is
// available and opens. Once one has worked it is kept; when it cannot open any
// more (its server went away), the table is walked again. A sound server that
// is there but does not answer ends the walk (Error OutputNotAnswering): the
// drivers after it would reach the same server and hang on it.
//
// TOLVAR_AUDIO_OUTPUT, read once when the factory is made, may name one
// driver ("pulse", "sdl"), for a user whose sound server misbehaves: then only
// that one is tried, and its failure is what Open reports. A name that is no
// driver's makes every Open fail (NoOutput) with a message that names the
// variable, its value and the names it takes. Unset or empty: the table.
class SystemOutputFactory final : public OutputFactory {
public:
    SystemOutputFactory();
    ~SystemOutputFactory() override;

    std::unique_ptr<Output> Open(const Format& format, PcmSource& source, std::stop_token cancel) override;

private:
    std::unique_ptr<Output> OpenFirst(const Format& format, PcmSource& source, std::stop_token cancel);

    std::span<const OutputDriver> drivers_; // walked in order: the table, or the one driver named
    bool named_ = false;                    // the variable named the one driver in drivers_
    std::optional<std::string> refusal_;    // the variable names no driver: why none is tried
    std::unique_ptr<OutputFactory> chosen_;
};

} // namespace mci
