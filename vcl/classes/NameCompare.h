#pragma once
// Names in form streams (classes, components, properties, identifiers) and
// resource names compare without regard to ASCII case.

#include "vcl/classes/AsciiCase.h"

#include <algorithm>
#include <string_view>

namespace vcl {

constexpr bool SameName(std::string_view a, std::string_view b) noexcept
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

} // namespace vcl
