/*
 * Spells numeric values as text and reads them back, with a last letter to carry the tag: s for
 * Single, r for Double, d for Date, c for Currency. A bare integer gets its smallest tag, and
 * other bare numbers are Extended. Values that decimals cannot carry are written as 0x and their
 * raw bytes. ParseNumber chooses a parser by prefix and last letter, and text it rejects ends in
 * std::invalid_argument.
 */
#include "vcl/stream/NumberSpelling.h"

#include "vcl/stream/Extended.h"
#include "vcl/stream/ValueKind.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace vcl::stream {

namespace {

constexpr std::int64_t CurrencyScale = 10000;
constexpr char HexDigits[] = "0123456789ABCDEF";

// Shortest text that reads back as the same value, always looking like a real.
template <class Float>
std::string Decimal(Float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // A value of 5 comes out as "5", which without a suffix would be read back as an integer, so
    // it becomes "5.0". "1e+22" is already marked by its e.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

// Most significant byte first, so the digits read as one number.
std::string RawHex(const std::uint8_t* littleEndian, std::size_t size, char suffix)
{
    // The bytes 00 00 80 7F with suffix s give "0x7F800000s".
    std::string text = "0x";
    for (std::size_t i = size; i-- > 0;) {
        text += HexDigits[littleEndian[i] >> 4];
        text += HexDigits[littleEndian[i] & 15];
    }
    if (suffix)
        text += suffix;
    return text;
}

// Infinities and NaNs have no decimal digits, so they are spelled by their bytes.
template <class Float>
std::string SpellFloat(Float value, char suffix)
{
    if (std::isfinite(value))
        return Decimal(value) + suffix;
    std::uint8_t bytes[sizeof(Float)];
    std::memcpy(bytes, &value, sizeof bytes);
    return RawHex(bytes, sizeof bytes, suffix);
}

std::string SpellCurrency(std::int64_t scaled)
{
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic also works for the lowest int64, whose magnitude has no
    // signed form.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    // Adding 10000 keeps the leading zeros: 50 becomes 10050, cut to "0050" and then trimmed to
    // "005", so the result is "0.005c". One decimal always stays.
    std::string fraction = std::to_string(magnitude % CurrencyScale + CurrencyScale).substr(1);
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    return (negative ? "-" : "") + std::to_string(magnitude / CurrencyScale) + "." + fraction + "c";
}

// Decimals are used only if a double holds the value exactly; otherwise the digits would lose
// bits.
std::string SpellExtended(const ExtendedBytes& bytes)
{
    if (const auto exact = ExactDouble(bytes))
        return Decimal(*exact);
    return RawHex(bytes, sizeof(ExtendedBytes), 0);
}

// Quotes the whole lexeme, which is why the helpers take it beside the part they parse.
[[noreturn]] void Reject(std::string_view lexeme, std::string_view why)
{
    throw std::invalid_argument("\"" + std::string(lexeme) + "\" " + std::string(why));
}

// Byte i comes from offset 2 * (size - 1 - i): with size 4, byte 0 is read at offset 6. The digits
// must number at least twice the size, which ParseRaw checks first.
void ParseHexBytes(std::string_view lexeme, std::string_view digits, std::uint8_t* littleEndian, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        unsigned byte = 0;
        const char* first = digits.data() + 2 * (size - 1 - i);
        const auto result = std::from_chars(first, first + 2, byte, 16);
        // Parsing stops at the first bad character, so "1g" succeeds with 1 and only the end
        // pointer shows the fault.
        if (result.ec != std::errc() || result.ptr != first + 2)
            Reject(lexeme, "holds a character that is not a hex digit");
        littleEndian[i] = static_cast<std::uint8_t>(byte);
    }
}

// The length decides before the letter does, because d is also a hex digit: it marks a Date as the
// 17th character but is plain data at the end of 20.
Value ParseRaw(std::string_view lexeme)
{
    const std::string_view digits = lexeme.substr(2);
    Value value;
    if (digits.size() == 20) {
        value.type = ValueType::Extended;
        ParseHexBytes(lexeme, digits, value.extended, 10);
    } else if (digits.size() == 9 && digits.back() == 's') {
        float single;
        std::uint8_t bytes[4];
        ParseHexBytes(lexeme, digits, bytes, 4);
        std::memcpy(&single, bytes, 4);
        value.type = ValueType::Single;
        value.real = single;
    } else if (digits.size() == 17 && (digits.back() == 'r' || digits.back() == 'd')) {
        std::uint8_t bytes[8];
        ParseHexBytes(lexeme, digits, bytes, 8);
        std::memcpy(&value.real, bytes, 8);
        value.type = digits.back() == 'r' ? ValueType::Double : ValueType::Date;
    } else {
        Reject(lexeme, "is no raw number: 20 hex digits, 8 and 's', or 16 and 'r' or 'd'");
    }
    return value;
}

// The whole body has to be used up, so "12x" is rejected rather than read as 12.
template <class Number>
Number FromChars(std::string_view lexeme, std::string_view body)
{
    Number number{};
    const auto result = std::from_chars(body.data(), body.data() + body.size(), number);
    if (result.ec == std::errc::result_out_of_range)
        Reject(lexeme, "is out of range");
    if (result.ec != std::errc() || result.ptr != body.data() + body.size())
        Reject(lexeme, "is not a number");
    return number;
}

std::int64_t ParseCurrency(std::string_view lexeme, std::string_view body)
{
    const bool negative = !body.empty() && body.front() == '-';
    if (negative)
        body.remove_prefix(1);
    const auto dot = body.find('.');
    const std::string_view whole = body.substr(0, dot);
    std::string fraction(dot == std::string_view::npos ? "" : body.substr(dot + 1));
    if (whole.empty() || fraction.size() > 4)
        Reject(lexeme, "is no currency value: digits, then at most four decimals");
    // Padding turns the decimals into ten-thousandths: "1.25" gives "2500", and 1 x 10000 + 2500
    // is 12500.
    fraction.resize(4, '0');
    const auto units = FromChars<std::uint64_t>(lexeme, whole);
    const auto fractionUnits = FromChars<std::uint64_t>(lexeme, fraction);
    // The negative side reaches one unit further, as int64 does.
    const std::uint64_t limit = negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull;
    // Tested by division before the multiplication below, which could otherwise wrap round in 64
    // bits.
    if (units > (limit - fractionUnits) / CurrencyScale)
        Reject(lexeme, "is out of range");
    const std::uint64_t magnitude = units * CurrencyScale + fractionUnits;
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

// Takes one leading minus and then digits alone; a lone minus is no integer.
bool IsPlainInteger(std::string_view body)
{
    if (!body.empty() && body.front() == '-')
        body.remove_prefix(1);
    return !body.empty() && body.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

// The integer tags fall to default, which prints the integer field whatever the type, so callers
// pass numeric values only.
std::string SpellNumber(const Value& value)
{
    switch (value.type) {
    case ValueType::Extended: return SpellExtended(value.extended);
    case ValueType::Single: return SpellFloat(static_cast<float>(value.real), 's');
    case ValueType::Double: return SpellFloat(value.real, 'r');
    case ValueType::Date: return SpellFloat(value.real, 'd');
    case ValueType::Currency: return SpellCurrency(value.integer);
    default: return std::to_string(value.integer);
    }
}

Value ParseNumber(std::string_view lexeme)
{
    // Comes before the suffixes, since a raw number may end in d as well.
    if (lexeme.starts_with("0x"))
        return ParseRaw(lexeme);
    Value value;
    const char suffix = lexeme.empty() ? 0 : lexeme.back();
    // For an empty lexeme the size wraps round and substr gives an empty view; FromChars then
    // rejects it at the end.
    const std::string_view body = lexeme.substr(0, lexeme.size() - 1);
    switch (suffix) {
    case 's':
        value.type = ValueType::Single;
        // Read directly as float, because going through double could round twice.
        value.real = FromChars<float>(lexeme, body);
        return value;
    case 'r':
    case 'd':
        value.type = suffix == 'r' ? ValueType::Double : ValueType::Date;
        value.real = FromChars<double>(lexeme, body);
        return value;
    case 'c':
        value.type = ValueType::Currency;
        value.integer = ParseCurrency(lexeme, body);
        return value;
    default: break;
    }
    if (IsPlainInteger(lexeme)) {
        value.integer = FromChars<std::int64_t>(lexeme, lexeme);
        value.type = SmallestIntegerType(value.integer);
        return value;
    }
    value.type = ValueType::Extended;
    // The text passes through a double, so an Extended with more precision than that needs the raw
    // form.
    DoubleToExtended(FromChars<double>(lexeme, lexeme), value.extended);
    return value;
}

} // namespace vcl::stream
