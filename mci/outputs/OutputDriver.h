#pragma once

#include <memory>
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

} // namespace mci
