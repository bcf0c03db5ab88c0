#pragma once
// What counts as a name in a form: class, object, property, set element and
// identifier values. Bytes above 127 count as letters so UTF-8 names pass.

#include <string_view>

namespace vcl::stream {

inline bool IsIdentifierStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

inline bool IsIdentifierChar(unsigned char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

// Dotted names ("Font.Height", "Form2.Button1") are identifiers joined by dots.
inline bool IsDottedIdentifier(std::string_view name)
{
    bool atPartStart = true;
    for (unsigned char c : name) {
        if (c == '.') {
            if (atPartStart)
                return false;
            atPartStart = true;
        } else if (atPartStart ? !IsIdentifierStart(c) : !IsIdentifierChar(c)) {
            return false;
        } else {
            atPartStart = false;
        }
    }
    return !atPartStart;
}

inline bool IsIdentifier(std::string_view name)
{
    return IsDottedIdentifier(name) && name.find('.') == std::string_view::npos;
}

// Words the text form keeps for its own structure: a name spelled so could not
// be read back, so neither codec takes one.
inline bool IsTextKeyword(std::string_view name)
{
    return name == "object" || name == "inherited" || name == "inline" || name == "end";
}

// Bounds shared by both codecs, so a tree one accepts the other can write.
inline constexpr std::size_t MaxShortString = 255;
// An object's first byte is its prefix when its high four bits are all set, so
// a class name's length byte must stay below 0xF0.
inline constexpr std::size_t MaxClassName = 0xEF;
inline constexpr int MaxNesting = 256;

} // namespace vcl::stream
