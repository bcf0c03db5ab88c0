/*
 * Turns values read from a form stream into the types property setters take. Each As function
 * checks the stored type first and goes through Expected when it does not fit, so a mismatch
 * throws instead of yielding a default. Names are resolved through the tables passed in, and wide
 * strings are re-encoded as UTF-8 on the way to AnsiString.
 */
#include "vcl/classes/ValueConvert.h"

#include "vcl/system/Exception.h"
#include "vcl/system/Messages.h"

namespace vcl {

using stream::Value;
using stream::ValueType;

namespace {

// Being noreturn lets the callers end on this call without returning a value.
[[noreturn]] void Expected(const char* what, const Value& found)
{
    throw Exception(msg::ExpectedValue(what, DescribeValue(found)));
}

// The lead byte tells the sequence length and each later byte carries six bits: U+00E9 becomes C3
// A9. Surrogates are not checked here; WideToUtf8 replaces them beforehand.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string WideToUtf8(const std::u16string& wide)
{
    std::string out;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t unit = wide[i];
        bool high = unit >= 0xD800 && unit < 0xDC00;
        // The bounds test comes before the look at the next unit, so a high surrogate at the very
        // end counts as a lone one.
        if (high && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
            // The increment consumes the low half as well. D83D DE00 gives 10000 + (3D << 10) +
            // 200 = 1F600, all in hex.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (wide[++i] - 0xDC00);
        } else if (unit >= 0xD800 && unit < 0xE000) {
            unit = 0xFFFD; // a lone surrogate cannot be spelled in UTF-8
        }
        AppendUtf8(out, unit);
    }
    return out;
}

} // namespace

std::string DescribeValue(const Value& value)
{
    switch (value.type) {
    case ValueType::Int8:
    case ValueType::Int16:
    case ValueType::Int32:
    case ValueType::Int64: return "the number " + std::to_string(value.integer);
    case ValueType::String:
    case ValueType::LString:
    case ValueType::UTF8String:
    case ValueType::WString: return "a string";
    case ValueType::Ident: return "the identifier " + value.bytes;
    case ValueType::True:
    case ValueType::False: return "a boolean";
    case ValueType::Set: return "a set";
    case ValueType::List: return "a list";
    case ValueType::Collection: return "a collection";
    case ValueType::Binary: return "binary data";
    case ValueType::Nil: return "nil";
    case ValueType::Null: return "Null";
    // Types not listed above all end up here, so a new non-float type needs its own case.
    default: return "a floating-point number";
    }
}

std::int64_t AsInteger(const Value& value)
{
    switch (value.type) {
    case ValueType::Int8:
    case ValueType::Int16:
    case ValueType::Int32:
    case ValueType::Int64: return value.integer;
    default: Expected("a whole number", value);
    }
}

bool AsBoolean(const Value& value)
{
    if (value.type == ValueType::True)
        return true;
    if (value.type == ValueType::False)
        return false;
    Expected("True or False", value);
}

AnsiString AsString(const Value& value)
{
    switch (value.type) {
    case ValueType::String:
    case ValueType::LString:
    case ValueType::UTF8String: return AnsiString(value.bytes);
    case ValueType::WString: return AnsiString(WideToUtf8(value.wide));
    default: Expected("a string", value);
    }
}

std::string AsIdent(const Value& value)
{
    if (value.type != ValueType::Ident)
        Expected("a name", value);
    return value.bytes;
}

std::int64_t AsIdentOrInteger(const Value& value, const IdentTable& names)
{
    // Anything but an identifier must be a whole number, and is passed on even if the table has no
    // name for it.
    if (value.type != ValueType::Ident)
        return AsInteger(value);
    if (auto known = names.ValueOf(value.bytes))
        return *known;
    throw Exception(msg::UnknownName(value.bytes, names.Kind()));
}

unsigned AsSet(const Value& value, const SetTable& elements)
{
    if (value.type != ValueType::Set)
        Expected("a set", value);
    unsigned bits = 0;
    for (const auto& name : value.set) {
        auto bit = elements.BitOf(name);
        if (!bit)
            throw Exception(msg::UnknownName(name, elements.Kind()));
        // Elements 0 and 2 give 5; a repeated name changes nothing, and an empty set gives 0.
        bits |= 1u << *bit;
    }
    return bits;
}

} // namespace vcl
