#pragma once
// Modules no loader of the player may take, one of each way to fail, for the
// tests of the outputs' and the decoders' modules.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace mci_test {

struct UnservingModule {
    std::string what;
    std::filesystem::path file;
    std::string reason; // part of the message that must say why
};

// Missing, not a shared object, without the entry point `entry`, and of
// another version; the files that need one are made in dir.
std::vector<UnservingModule> UnservingModules(const test_support::TempDir& dir, const std::string& entry);

} // namespace mci_test
