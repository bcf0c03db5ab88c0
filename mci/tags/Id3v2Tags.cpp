#include "mci/tags/Id3v2Tags.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "mci/io/File.h"
#include "mci/tags/TagBytes.h"
#include "mci/tags/TagText.h"

namespace mci {
namespace {

constexpr std::int64_t kHeaderBytes = 10;
// No text frame worth showing is larger: its text would be over kMostTagTextBytes.
constexpr std::size_t kMostTextFrameBytes = 8 * 1024;

enum class Field { Title, Artist, Album, Track };

struct FrameName {
    std::string_view id;
    Field field;
};

// Version 2.2's three-letter names, then 2.3's and 2.4's.
constexpr std::array kFrameNames{
    FrameName{"TT2", Field::Title},  FrameName{"TP1", Field::Artist}, FrameName{"TAL", Field::Album},
    FrameName{"TRK", Field::Track},  FrameName{"TIT2", Field::Title}, FrameName{"TPE1", Field::Artist},
    FrameName{"TALB", Field::Album}, FrameName{"TRCK", Field::Track},
};

std::int64_t BigEndian(std::span<const std::uint8_t> bytes)
{
    std::int64_t value = 0;
    for (const std::uint8_t byte : bytes)
        value = value << 8 | byte;
    return value;
}

std::int64_t SyncSafe(std::span<const std::uint8_t> bytes)
{
    std::int64_t value = 0;
    for (const std::uint8_t byte : bytes)
        value = value << 7 | (byte & 0x7F);
    return value;
}

// Every 0xFF 0x00 back to 0xFF, as the writer's unsynchronisation left it.
std::vector<std::uint8_t> Resynchronised(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out.push_back(bytes[i]);
        if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0x00)
            ++i;
    }
    return out;
}

// The pieces of `bytes` between NULs of `unit` bytes, each aligned to the unit.
std::vector<std::span<const std::uint8_t>> SplitAtNuls(std::span<const std::uint8_t> bytes, std::size_t unit)
{
    std::vector<std::span<const std::uint8_t>> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i + unit <= bytes.size(); i += unit) {
        if (bytes[i] == 0 && bytes[i + unit - 1] == 0) {
            pieces.push_back(bytes.subspan(start, i - start));
            start = i + unit;
        }
    }
    pieces.push_back(bytes.subspan(start));
    return pieces;
}

// The values of a text frame's body (2.4 gives several, NUL between them), as UTF-8.
std::vector<std::string> TextValues(std::span<const std::uint8_t> body)
{
    enum : std::uint8_t { kLatin1, kUtf16, kUtf16BigEndian, kUtf8 };
    std::vector<std::string> values;
    if (body.empty() || body[0] > kUtf8)
        return values;
    const std::uint8_t encoding = body[0];
    const bool utf16 = encoding == kUtf16 || encoding == kUtf16BigEndian;
    for (const auto piece : SplitAtNuls(body.subspan(1), utf16 ? 2 : 1)) {
        std::string text = utf16 ? Utf16TagText(piece, encoding == kUtf16BigEndian)
                           : encoding == kLatin1
                               ? Latin1TagText(piece)
                               : CleanTagText({reinterpret_cast<const char*>(piece.data()), piece.size()});
        if (!text.empty())
            values.push_back(std::move(text));
    }
    return values;
}

void Take(Tags& tags, Field field, std::vector<std::string> values)
{
    if (values.empty())
        return;
    switch (field) {
    case Field::Title: tags.title = values.front(); break;
    case Field::Artist: tags.artists = std::move(values); break;
    case Field::Album: tags.album = values.front(); break;
    case Field::Track: tags.track = TrackNumber(values.front()); break;
    }
}

struct TagHeader {
    int version = 0;
    bool unsynchronised = false;
    bool extended = false;
    std::int64_t size = 0; // of the frames, padding and any extended header
};

std::optional<TagHeader> ReadHeader(const File& file)
{
    std::array<std::uint8_t, kHeaderBytes> bytes{};
    const auto got = file.TryReadAt(0, std::as_writable_bytes(std::span(bytes)));
    if (!got || *got < bytes.size() || std::memcmp(bytes.data(), "ID3", 3) != 0)
        return std::nullopt;
    const int version = bytes[3];
    const std::uint8_t flags = bytes[5];
    // 2.2's compression flag: no scheme was ever defined for it.
    if (version < 2 || version > 4 || (version == 2 && (flags & 0x40)))
        return std::nullopt;
    return TagHeader{version, (flags & 0x80) != 0, version > 2 && (flags & 0x40),
                     SyncSafe(std::span(bytes).subspan(6))};
}

class FrameWalk {
public:
    FrameWalk(TagHeader header, TagBytes bytes) : header_(header), bytes_(std::move(bytes)) {}

    Tags Read()
    {
        Tags tags;
        std::int64_t at = header_.extended ? ExtendedHeaderSize() : 0;
        while (at >= 0 && at < bytes_.Size())
            at = Frame(at, tags);
        return tags;
    }

private:
    std::int64_t ExtendedHeaderSize()
    {
        const auto size = bytes_.At(0, 4);
        if (!size)
            return -1;
        return header_.version == 3 ? BigEndian(*size) + 4 : SyncSafe(*size);
    }

    // Reads the frame at `at` into `tags`; gives where the next begins, or -1 at the end of the frames.
    std::int64_t Frame(std::int64_t at, Tags& tags)
    {
        const std::size_t id_bytes = header_.version == 2 ? 3 : 4;
        const std::size_t header_bytes = header_.version == 2 ? 6 : 10;
        const auto frame = bytes_.At(at, header_bytes);
        // Padding, or bytes that are no frame: the frames end there.
        if (!frame || !std::all_of(frame->begin(), frame->begin() + static_cast<std::ptrdiff_t>(id_bytes),
                                   [](std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }))
            return -1;
        const auto size_bytes = frame->subspan(id_bytes, header_.version == 2 ? 3 : 4);
        const std::int64_t size = header_.version == 4 ? SyncSafe(size_bytes) : BigEndian(size_bytes);
        const std::int64_t body_at = at + static_cast<std::int64_t>(header_bytes);
        if (size > bytes_.Size() - body_at)
            return -1;
        const std::string_view id(reinterpret_cast<const char*>(frame->data()), id_bytes);
        const std::uint8_t format = header_.version == 2 ? 0 : (*frame)[9];
        const auto name = std::find_if(kFrameNames.begin(), kFrameNames.end(), [&](auto n) { return n.id == id; });
        if (name != kFrameNames.end() && size <= static_cast<std::int64_t>(kMostTextFrameBytes))
            if (const auto body = bytes_.At(body_at, static_cast<std::size_t>(size)))
                Take(tags, name->field, TextValues(Body(*body, format)));
        return body_at + size;
    }

    // The text of a frame's body, or nothing where its format flags hide it.
    std::vector<std::uint8_t> Body(std::span<const std::uint8_t> body, std::uint8_t format) const
    {
        if (header_.version == 3) {
            if (format & 0xC0) // compressed or encrypted
                return {};
            body = body.subspan(format & 0x20 && !body.empty() ? 1 : 0); // the group's id
            return {body.begin(), body.end()};
        }
        if (header_.version == 4) {
            if (format & 0x0C)
                return {};
            const std::size_t skip = (format & 0x40 ? 1 : 0) + (format & 0x01 ? 4 : 0);
            body = body.subspan(std::min(skip, body.size()));
            if (format & 0x02 || header_.unsynchronised)
                return Resynchronised(body);
        }
        return {body.begin(), body.end()};
    }

    TagHeader header_;
    TagBytes bytes_;
};

} // namespace

Tags ReadId3v2Tags(const File& file)
{
    const auto header = ReadHeader(file);
    if (!header)
        return {};
    TagBytes bytes(file, kHeaderBytes, std::min(header->size, file.Size() - kHeaderBytes));
    // Before 2.4 unsynchronisation covers the frames' headers too: the tag is undone whole, as far as the budget goes.
    if (header->unsynchronised && header->version < 4) {
        const auto held = bytes.At(0, static_cast<std::size_t>(std::min(bytes.Size(), TagBytes::kBudget)));
        if (!held)
            return {};
        return FrameWalk(*header, TagBytes(Resynchronised(*held))).Read();
    }
    return FrameWalk(*header, std::move(bytes)).Read();
}

} // namespace mci
