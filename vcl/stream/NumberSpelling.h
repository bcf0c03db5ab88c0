#pragma once
// How numbers are spelled in the text form. Integers are decimal and take the
// smallest tag by range. The other numeric tags carry a suffix; a value with
// no exact decimal spelling is written as its raw bits in hex:
//
//   Extended   1.5        0x3FFFC000000000000000   (20 hex digits, sign first)
//   Single     1.5s       0x3FC00000s              (8 hex digits)
//   Double     1.5r       0x3FF8000000000000r      (16 hex digits)
//   Date       45000.5d   0x40E5F91000000000d      (16 hex digits)
//   Currency   12.3456c   (exact, at most four decimals; never raw)

#include "vcl/stream/FormObject.h"

#include <string>
#include <string_view>

namespace vcl::stream {

// For the integer, floating and currency tags.
std::string SpellNumber(const Value& value);

// Throws std::invalid_argument with a reason when the lexeme is no number.
Value ParseNumber(std::string_view lexeme);

} // namespace vcl::stream
