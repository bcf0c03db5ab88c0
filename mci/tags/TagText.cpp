#include "mci/tags/TagText.h"

#include <algorithm>
#include <charconv>

namespace mci {
namespace {

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of UTF-8 `text` from `at`, moving `at` past it;
// nothing where the bytes are no valid, shortest encoding of one.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    int extra = -1;
    if (lead < 0x80)
        extra = 0;
    else if (lead >= 0xC2 && lead < 0xE0)
        extra = 1;
    else if (lead >= 0xE0 && lead < 0xF0)
        extra = 2;
    else if (lead >= 0xF0 && lead < 0xF5)
        extra = 3;
    if (extra < 0 || text.size() - at <= static_cast<std::size_t>(extra))
        return std::nullopt;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kShortest[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        return std::nullopt;
    at += static_cast<std::size_t>(extra) + 1;
    return c;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

bool IsShowable(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = NextCodePoint(text, at);
        if (!c || IsControl(*c))
            return false;
    }
    return true;
}

} // namespace

std::string CleanTagText(std::string_view text)
{
    while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
        text.remove_suffix(1);
    if (text.size() > kMostTagTextBytes || !IsShowable(text))
        return {};
    return std::string(text);
}

std::string Latin1TagText(std::span<const std::uint8_t> bytes)
{
    std::string utf8;
    for (const std::uint8_t byte : bytes)
        AppendUtf8(utf8, byte);
    return CleanTagText(utf8);
}

std::string Utf8OrLatin1TagText(std::string_view text)
{
    std::string utf8 = CleanTagText(text);
    return utf8.empty() ? Latin1TagText({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}) : utf8;
}

std::string Utf16TagText(std::span<const std::uint8_t> bytes, bool big_endian)
{
    if (bytes.size() >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
        big_endian = bytes[0] == 0xFE;
        bytes = bytes.subspan(2);
    }
    const auto unit = [&](std::size_t i) {
        return static_cast<char32_t>(big_endian ? bytes[i] << 8 | bytes[i + 1] : bytes[i + 1] << 8 | bytes[i]);
    };
    std::string utf8;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xDC00 && c < 0xE000)
            return {};
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 3 >= bytes.size() || unit(i + 2) < 0xDC00 || unit(i + 2) >= 0xE000)
                return {};
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        }
        AppendUtf8(utf8, c);
    }
    return CleanTagText(utf8);
}

std::string ReplacingInvalidUtf8(std::string_view bytes)
{
    std::string utf8;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t start = at;
        if (NextCodePoint(bytes, at)) {
            utf8.append(bytes.substr(start, at - start));
        } else {
            utf8 += "\xEF\xBF\xBD";
            ++at;
        }
    }
    return utf8;
}

bool IsTagKey(std::string_view key, std::string_view name)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return key.size() == name.size() &&
           std::equal(key.begin(), key.end(), name.begin(), [&](char a, char b) { return lower(a) == lower(b); });
}

int TrackNumber(std::string_view text)
{
    constexpr int kMostTrack = 9999;
    const std::string clean = CleanTagText(text);
    const std::string_view digits = std::string_view(clean).substr(0, clean.find('/'));
    int track = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), track);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || track < 1 ||
        track > kMostTrack)
        return 0;
    return track;
}

} // namespace mci
