#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mci/Output.h"
#include "mci/outputs/OutputDriver.h"

namespace mci {

// The system's sound output: the first driver, in the table's order, that is
// available and opens, the table walked on every Open. A sound server that is
// there but does not answer ends the walk (Error OutputNotAnswering): the
// drivers after it would reach the same server and hang on it. So does an
// Open that was cancelled.
//
// The drivers, and libpulse and SDL with them, are in the outputs' module
// (OutputModule.h), loaded by the first Prepare or Open of any factory in the
// process: on the playback thread, as soon as a file is opened, so neither
// start-up, the GUI thread nor the first Play waits on it. A module that is
// missing or does not load fails the next Open (NoOutput, naming the file and
// why), and the Open after it tries again.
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

    std::unique_ptr<Output> Open(const Format& format, const std::string& name, PcmSource& source,
                                 std::stop_token cancel) override;
    void Prepare() noexcept override;

private:
    // Takes the module's table, or the one driver of it the variable names.
    void Choose(std::span<const OutputDriver> table);
    std::unique_ptr<Output> OpenFirst(const Format& format, const std::string& name, PcmSource& source,
                                      std::stop_token cancel);

    std::optional<std::string> setting_;                    // the variable's value, where it is set and not empty
    bool table_taken_ = false;                              // Choose has run: drivers_ and refusal_ hold its answer
    std::span<const OutputDriver> drivers_;                 // walked in order: the table, or the one driver named
    bool named_ = false;                                    // the variable named the one driver in drivers_
    std::optional<std::string> refusal_;                    // the variable names no driver: why none is tried
    std::vector<std::unique_ptr<OutputFactory>> factories_; // one for each of drivers_, made when first tried
};

} // namespace mci
