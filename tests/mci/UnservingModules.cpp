#include "tests/mci/UnservingModules.h"

#include <fstream>

namespace mci_test {

std::vector<UnservingModule> UnservingModules(const test_support::TempDir& dir, const std::string& entry)
{
    const auto garbage = dir / "garbage.so";
    std::ofstream(garbage) << "not a shared object";
    return {
        {"missing", dir / "missing.so", "No such file or directory"},
        {"not a shared object", garbage, "file too short"},
        {"no entry point", TOLVAR_NO_ENTRY_MODULE, "undefined symbol: " + entry},
        {"another version", TOLVAR_OTHER_VERSION_MODULE, "this player needs version"},
    };
}

} // namespace mci_test
