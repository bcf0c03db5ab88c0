/*
 * Converts through the parts of an Extended: a 64-bit mantissa with an explicit top bit, lowest
 * byte first, then a 15-bit exponent and the sign. ExactDouble relies on DoubleToExtended to test
 * its own result.
 */
#include "vcl/stream/Extended.h"

#include <cmath>
#include <cstring>

namespace vcl::stream {

namespace {

constexpr int Bias = 16383;
constexpr int MantissaBits = 63; // below the explicit top bit

void Store(std::uint64_t mantissa, std::uint16_t signAndExponent, ExtendedBytes& out)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    out[8] = static_cast<std::uint8_t>(signAndExponent);
    out[9] = static_cast<std::uint8_t>(signAndExponent >> 8);
}

} // namespace

void DoubleToExtended(double value, ExtendedBytes& out)
{
    const std::uint16_t sign = std::signbit(value) ? 0x8000 : 0;
    if (std::isnan(value)) {
        Store(0xC000000000000000ull, sign | 0x7FFF, out);
    } else if (std::isinf(value)) {
        Store(0x8000000000000000ull, sign | 0x7FFF, out);
    } else if (value == 0) {
        Store(0, sign, out);
    } else {
        int exponent = 0;
        const double fraction = std::frexp(std::fabs(value), &exponent); // in [0.5, 1)
        // Scaling by 2^64 sets the top bit: 1.0 is 0.5 x 2^1, so the mantissa is
        // 0x8000000000000000 and the stored exponent 1 - 1 + 16383 = 16383.
        const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
        Store(mantissa, static_cast<std::uint16_t>(sign | (exponent - 1 + Bias)), out);
    }
}

std::optional<double> ExactDouble(const ExtendedBytes& bytes)
{
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | bytes[i];
    const int signAndExponent = bytes[8] | (bytes[9] << 8);
    const int exponent = signAndExponent & 0x7FFF;
    if (exponent == 0x7FFF)
        return std::nullopt;
    double value = std::ldexp(static_cast<double>(mantissa), exponent - Bias - MantissaBits);
    if (signAndExponent & 0x8000)
        value = -value;
    if (!std::isfinite(value))
        return std::nullopt;
    // The cast to double may have rounded the mantissa to 53 bits. Comparing all ten bytes catches
    // that, and also encodings whose top bit is not set.
    ExtendedBytes back;
    DoubleToExtended(value, back);
    if (std::memcmp(back, bytes, sizeof back) != 0)
        return std::nullopt;
    return value;
}

} // namespace vcl::stream
