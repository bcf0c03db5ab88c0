#pragma once
// How string values are spelled in the text form. Printable ASCII stands in
// quotes (a quote doubled), every other code as #n. Without a mark, codes up
// to 127 make an 8-bit string and any code above 127 a WString. A mark glued
// to the first piece keeps the other cases apart:
//
//   ansi'caf'#233     String/LString with bytes above 127 (#n is the byte)
//   wide'abc'         WString of codes up to 127 only (#n is the UTF-16 unit)
//   utf8'caf'#195#169 UTF8String (#n is the byte)

#include "vcl/stream/FormObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::stream {

// One string as its codes and the mark it needs ("" for none).
struct SpelledString {
    std::string mark;
    std::vector<std::uint32_t> codes;
};

SpelledString CodesOf(const Value& value);

// Pieces of about maxWidth characters each, to be joined with " +" across lines.
std::vector<std::string> SpellPieces(const SpelledString& text, std::size_t maxWidth);

// Throws std::invalid_argument when a code does not fit the marked type.
Value StringValue(const SpelledString& text);

inline bool IsStringMark(std::string_view word) { return word == "ansi" || word == "wide" || word == "utf8"; }

} // namespace vcl::stream
