#include "mci/tags/TrailingTags.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "mci/io/File.h"
#include "mci/tags/TagBytes.h"
#include "mci/tags/TagText.h"

namespace mci {
namespace {

constexpr std::int64_t kId3v1Bytes = 128;
constexpr std::int64_t kApeFooterBytes = 32;

template <std::size_t N>
bool ReadLast(const File& file, std::int64_t before_end, std::array<std::uint8_t, N>& out)
{
    const std::int64_t at = file.Size() - before_end - static_cast<std::int64_t>(N);
    if (at < 0)
        return false;
    const auto got = file.TryReadAt(at, std::as_writable_bytes(std::span(out)));
    return got && *got == N;
}

bool HasId3v1(const File& file)
{
    std::array<std::uint8_t, 3> magic{};
    return ReadLast(file, kId3v1Bytes - 3, magic) && std::memcmp(magic.data(), "TAG", 3) == 0;
}

// ID3v1 gives no encoding: Latin-1, as the format says, unless the bytes are UTF-8.
std::string Id3v1Text(std::span<const std::uint8_t> field)
{
    field = field.first(static_cast<std::size_t>(std::find(field.begin(), field.end(), 0) - field.begin()));
    return Utf8OrLatin1TagText({reinterpret_cast<const char*>(field.data()), field.size()});
}

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes)
{
    return static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) | std::uint32_t{bytes[3]} << 24;
}

// APEv2 values are UTF-8, several of them NUL apart.
std::vector<std::string> ApeValues(std::span<const std::uint8_t> value)
{
    std::vector<std::string> values;
    const std::string_view all(reinterpret_cast<const char*>(value.data()), value.size());
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = std::min(all.find('\0', start), all.size());
        if (std::string text = CleanTagText(all.substr(start, end - start)); !text.empty())
            values.push_back(std::move(text));
        start = end + 1;
    }
    return values;
}

void TakeApeItem(Tags& tags, std::string_view key, std::vector<std::string> values)
{
    if (values.empty())
        return;
    if (IsTagKey(key, "title"))
        tags.title = values.front();
    else if (IsTagKey(key, "artist"))
        tags.artists = std::move(values);
    else if (IsTagKey(key, "album"))
        tags.album = values.front();
    else if (IsTagKey(key, "track"))
        tags.track = TrackNumber(values.front());
}

// The APEv2 items from `at` in the tag's bytes, as long as they are whole.
Tags ApeItems(TagBytes& items, std::uint32_t count)
{
    constexpr std::size_t kItemHeader = 8;
    constexpr std::size_t kMostKey = 255;
    Tags tags;
    std::int64_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto header = items.At(at, kItemHeader);
        if (!header)
            break;
        const std::uint32_t size = LittleEndian(header->first(4));
        const std::uint32_t flags = LittleEndian(header->subspan(4));
        const auto key_bytes = items.At(at + kItemHeader, std::min<std::int64_t>(kMostKey + 1, items.Size() - at - 8));
        if (!key_bytes)
            break;
        const auto nul = std::find(key_bytes->begin(), key_bytes->end(), 0);
        if (nul == key_bytes->end())
            break;
        const std::string key(key_bytes->begin(), nul);
        const std::int64_t value_at = at + static_cast<std::int64_t>(kItemHeader + key.size() + 1);
        const bool text = (flags >> 1 & 3) == 0;
        if (text && size <= kMostTagTextBytes * 4)
            if (const auto value = items.At(value_at, size))
                TakeApeItem(tags, key, ApeValues(*value));
        at = value_at + size;
    }
    return tags;
}

} // namespace

Tags ReadId3v1Tags(const File& file)
{
    std::array<std::uint8_t, kId3v1Bytes> tag{};
    if (!ReadLast(file, 0, tag) || std::memcmp(tag.data(), "TAG", 3) != 0)
        return {};
    const auto field = [&](std::size_t at, std::size_t size) { return Id3v1Text(std::span(tag).subspan(at, size)); };
    Tags tags{field(3, 30), {}, field(63, 30), 0};
    if (std::string artist = field(33, 30); !artist.empty())
        tags.artists.push_back(std::move(artist));
    // 1.1: a NUL ends the comment early and the byte after it is the track.
    if (tag[125] == 0 && tag[126] != 0)
        tags.track = tag[126];
    return tags;
}

Tags ReadApeTags(const File& file)
{
    const std::int64_t before = HasId3v1(file) ? kId3v1Bytes : 0;
    std::array<std::uint8_t, kApeFooterBytes> footer{};
    if (!ReadLast(file, before, footer) || std::memcmp(footer.data(), "APETAGEX", 8) != 0)
        return {};
    const std::uint32_t size = LittleEndian(std::span(footer).subspan(12, 4)); // the items and this footer
    const std::uint32_t count = LittleEndian(std::span(footer).subspan(16, 4));
    const std::int64_t footer_at = file.Size() - before - kApeFooterBytes;
    const std::int64_t items_size = std::int64_t{size} - kApeFooterBytes;
    if (items_size < 0 || items_size > footer_at)
        return {};
    TagBytes items(file, footer_at - items_size, items_size);
    return ApeItems(items, count);
}

} // namespace mci
