#pragma once
// Reading and writing form streams: the binary "TPF0" stream embedded in the
// program and the text form (.dfm) people edit. Both sides throw EReadError
// for anything they cannot read, naming where it went wrong.

#include "vcl/stream/FormObject.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::stream {

// formName (the resource name, e.g. "TOPENFORM") only labels error messages.
Object ReadBinary(std::span<const std::uint8_t> bytes, std::string_view formName);

// Integers go out in their smallest tag, 8-bit strings as String or LString by
// length, and the identifiers True, False, nil and Null as their bare tags,
// whatever tag the tree holds for them.
std::vector<std::uint8_t> WriteBinary(const Object& root);

// fileName only labels error messages ("Unit2.dfm, line 12: ...").
Object ParseText(std::string_view text, std::string_view fileName);

// The text form: two-space indent, one property a line. Values the text form
// has no spelling of their own for (the floating and currency tags, UTF8String, 8-bit strings
// with bytes above 127, WStrings of plain ASCII) are spelled so that ParseText
// gives back the same tags: NumberSpelling.h and StringSpelling.h list them.
std::string WriteText(const Object& root);

} // namespace vcl::stream
