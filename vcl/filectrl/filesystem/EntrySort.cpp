#include "vcl/filectrl/filesystem/EntrySort.h"

#include "vcl/classes/AsciiCase.h"
#include "threadname/ThreadName.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

namespace vcl {
namespace {

// What a comparison looks at. The first 16 folded bytes sit in the key as two
// numbers, so most comparisons of a huge directory are two integer compares;
// the rest of a longer name is compared in one buffer of all folded names.
// Names hold no zero byte, so padding with zeros keeps the order of bytes.
struct SortKey {
    std::uint64_t head[2];
    std::uint32_t offset; // of the folded name in the buffer
    std::uint32_t length;
    std::uint32_t index; // of the entry
    bool directory;
};

std::uint64_t BigEndian(const char* bytes, std::size_t length)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i)
        value = (value << 8) | (i < length ? static_cast<unsigned char>(bytes[i]) : 0u);
    return value;
}

constexpr std::uint32_t kHeadBytes = 16;

// Sorts the parts side by side, then merges them pairwise.
template <class Before>
void SortInParts(std::vector<SortKey>& keys, const Before& before)
{
    constexpr std::size_t kPartSize = 16384;
    std::size_t parts = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    parts = std::min(parts, keys.size() / kPartSize + 1);
    auto bound = [&](std::size_t part) {
        return keys.begin() + static_cast<std::ptrdiff_t>(keys.size() * std::min(part, parts) / parts);
    };
    {
        std::vector<std::jthread> sorters;
        for (std::size_t part = 1; part < parts; ++part)
            sorters.emplace_back([&, part] {
                NameThisThread("vcl-sorter");
                std::sort(bound(part), bound(part + 1), before);
            });
        std::sort(bound(0), bound(1), before);
    }
    for (std::size_t width = 1; width < parts; width *= 2)
        for (std::size_t part = 0; part + width < parts; part += 2 * width)
            std::inplace_merge(bound(part), bound(part + width), bound(part + 2 * width), before);
}

} // namespace

std::vector<std::uint32_t> SortedOrder(const std::vector<DirectoryEntry>& entries)
{
    std::string folded;
    std::vector<SortKey> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& name = entries[i].name;
        auto offset = static_cast<std::uint32_t>(folded.size());
        folded += name;
        char* bytes = folded.data() + offset;
        std::transform(bytes, bytes + name.size(), bytes, AsciiLower);
        keys.push_back({{BigEndian(bytes, name.size()), BigEndian(bytes + 8, name.size() > 8 ? name.size() - 8 : 0)},
                        offset,
                        static_cast<std::uint32_t>(name.size()),
                        static_cast<std::uint32_t>(i),
                        entries[i].kind == EntryKind::Directory});
    }
    SortInParts(keys, [&](const SortKey& a, const SortKey& b) {
        if (a.directory != b.directory)
            return a.directory;
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1];
        std::uint32_t shorter = std::min(a.length, b.length);
        if (shorter > kHeadBytes) {
            int order = std::memcmp(folded.data() + a.offset + kHeadBytes, folded.data() + b.offset + kHeadBytes,
                                    shorter - kHeadBytes);
            if (order != 0)
                return order < 0;
        }
        if (a.length != b.length)
            return a.length < b.length;
        return entries[a.index].name < entries[b.index].name;
    });
    std::vector<std::uint32_t> order;
    order.reserve(keys.size());
    for (const SortKey& key : keys)
        order.push_back(key.index);
    return order;
}

} // namespace vcl
