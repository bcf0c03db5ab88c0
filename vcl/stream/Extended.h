#pragma once
// The 10-byte Extended float of the stream, converted to and from double
// without long double, whose size differs between compilers.

#include <cstdint>
#include <optional>

namespace vcl::stream {

using ExtendedBytes = std::uint8_t[10];

void DoubleToExtended(double value, ExtendedBytes& out);

// The double that converts back to exactly these bytes, if there is one.
std::optional<double> ExactDouble(const ExtendedBytes& bytes);

} // namespace vcl::stream
