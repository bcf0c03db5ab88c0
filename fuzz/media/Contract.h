#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// A broken promise of the media layer: say which, then abort so libFuzzer keeps the input.
[[noreturn]] inline void Fault(const std::string& what)
{
    std::fprintf(stderr, "the media layer broke its contract: %s\n", what.c_str());
    std::abort();
}

} // namespace fuzz
