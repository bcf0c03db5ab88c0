// A module built against a later layout of the driver table: its entry point
// answers, with a version the player does not know and no drivers.

#include "mci/outputs/ModuleEntry.h"

namespace {

constexpr mci::OutputModuleTable kTable{mci::kOutputModuleVersion + 1, nullptr, 0, nullptr};

} // namespace

extern "C" const mci::OutputModuleTable* tolvar_output_drivers() { return &kTable; }
