/*
 * Converts between string values and their spelling in quotes and #codes, with a plain list of
 * codes as the step between. Writing goes through CodesOf, which also picks the mark, and then
 * SpellPieces; reading hands the collected codes and mark to StringValue. Both directions must
 * agree on when a mark is needed, or a value would come back with another type.
 */
#include "vcl/stream/StringSpelling.h"

#include "vcl/stream/Identifier.h"

#include <algorithm>
#include <stdexcept>

namespace vcl::stream {

namespace {

constexpr std::uint32_t MaxAscii = 127;

bool IsPrintable(std::uint32_t code) { return code >= 32 && code <= 126; }

bool AnyAbove(const std::vector<std::uint32_t>& codes, std::uint32_t limit)
{
    return std::any_of(codes.begin(), codes.end(), [limit](std::uint32_t c) { return c > limit; });
}

std::string Narrow(const SpelledString& text)
{
    std::string bytes;
    bytes.reserve(text.codes.size());
    for (std::uint32_t code : text.codes) {
        if (code > 255)
            throw std::invalid_argument("the code #" + std::to_string(code) + " does not fit an " +
                                        (text.mark.empty() ? "8-bit" : text.mark) + " string");
        bytes += static_cast<char>(code);
    }
    return bytes;
}

} // namespace

// A mark is set only where StringValue would otherwise pick another type: a WString holding "abc"
// gets "wide", one holding #233 gets none. Types other than WString are read from their bytes.
SpelledString CodesOf(const Value& value)
{
    SpelledString text;
    if (value.type == ValueType::WString) {
        text.codes.assign(value.wide.begin(), value.wide.end());
        if (!AnyAbove(text.codes, MaxAscii))
            text.mark = "wide";
        return text;
    }
    for (unsigned char byte : value.bytes)
        text.codes.push_back(byte);
    if (value.type == ValueType::UTF8String)
        text.mark = "utf8";
    else if (AnyAbove(text.codes, MaxAscii))
        text.mark = "ansi";
    return text;
}

std::vector<std::string> SpellPieces(const SpelledString& text, std::size_t maxWidth)
{
    std::vector<std::string> pieces(1, text.mark);
    bool quoted = false;
    for (std::uint32_t code : text.codes) {
        const std::string spelled = !IsPrintable(code) ? "#" + std::to_string(code)
                                    : code == '\''     ? "''"
                                                       : std::string(1, static_cast<char>(code));
        const bool opens = IsPrintable(code) && !quoted;
        // Counts the closing quote, plus the opening one when a quoted run starts. At a width of
        // 64, a hundred letters split into 62 and 38, since 62 letters and two quotes fill the
        // first piece.
        const std::size_t needed = spelled.size() + (opens ? 2 : 1);
        // A piece that holds only the mark is not ended here, so the mark stays glued to its first
        // code.
        if (pieces.back().size() > text.mark.size() && pieces.back().size() + needed > maxWidth) {
            if (quoted)
                pieces.back() += '\'';
            pieces.emplace_back();
            quoted = false;
        }
        if (IsPrintable(code) != quoted)
            pieces.back() += '\'';
        quoted = IsPrintable(code);
        pieces.back() += spelled;
    }
    if (quoted)
        pieces.back() += '\'';
    if (text.codes.empty())
        pieces.back() += "''";
    return pieces;
}

Value StringValue(const SpelledString& text)
{
    Value value;
    if (text.mark == "wide" || (text.mark.empty() && AnyAbove(text.codes, MaxAscii))) {
        value.type = ValueType::WString;
        for (std::uint32_t code : text.codes) {
            if (code > 0xFFFF)
                throw std::invalid_argument("the code #" + std::to_string(code) + " is larger than a UTF-16 unit");
            value.wide += static_cast<char16_t>(code);
        }
        return value;
    }
    value.bytes = Narrow(text);
    if (text.mark == "utf8")
        value.type = ValueType::UTF8String;
    else
        value.type = value.bytes.size() <= MaxShortString ? ValueType::String : ValueType::LString;
    return value;
}

} // namespace vcl::stream
