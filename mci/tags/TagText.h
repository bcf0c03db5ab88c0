#pragma once
// Turning a tag's bytes into text a person can be shown, or into nothing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mci {

// The longest text a tag field may give; a longer one is no title but damage.
inline constexpr std::size_t kMostTagTextBytes = 1024;

// `text` with trailing NULs and spaces cut, when what is left is valid UTF-8
// of at most kMostTagTextBytes with no control characters; else empty.
std::string CleanTagText(std::string_view text);
// Latin-1 bytes as UTF-8, then cleaned as CleanTagText does.
std::string Latin1TagText(std::span<const std::uint8_t> bytes);
// Text in no stated encoding: UTF-8 where the bytes are that, else Latin-1.
std::string Utf8OrLatin1TagText(std::string_view text);
// UTF-16 (with a byte-order mark, else big-endian when `big_endian`, else
// little-endian) as UTF-8, cleaned; empty where a surrogate is unpaired.
std::string Utf16TagText(std::span<const std::uint8_t> bytes, bool big_endian);
// `bytes` as UTF-8, each byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string ReplacingInvalidUtf8(std::string_view bytes);
// Whether a tag's field name is `name`, whatever the case of its ASCII letters.
bool IsTagKey(std::string_view key, std::string_view name);
// A track number as tags write it ("7", "07", "7/12"); 0 for anything else.
int TrackNumber(std::string_view text);

} // namespace mci
