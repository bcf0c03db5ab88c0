#pragma once
// ASCII case, one byte at a time: only 'A'..'Z' and 'a'..'z' change, every
// other byte (UTF-8 included) is itself. Names in form streams, resource names
// and file masks fold this way; <cctype> would follow the locale, and a
// Turkish one upper-cases 'i' to a byte that is no 'I'.

namespace vcl {

constexpr bool IsAsciiUpper(char c) noexcept { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLower(char c) noexcept { return c >= 'a' && c <= 'z'; }
constexpr char AsciiLower(char c) noexcept { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) noexcept { return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace vcl
