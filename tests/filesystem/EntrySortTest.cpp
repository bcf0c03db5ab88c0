// The order of a listing, checked against a plain reference order: the fast
// comparison (integer heads, folded buffer) and the parallel parts must give
// exactly what a straightforward comparison gives.

#include "vcl/filectrl/filesystem/EntrySort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Folded(std::string name)
{
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return name;
}

// Directories first; then by folded bytes as unsigned; then by the exact bytes.
bool ReferenceBefore(const vcl::DirectoryEntry& a, const vcl::DirectoryEntry& b)
{
    bool aDir = a.kind == vcl::EntryKind::Directory, bDir = b.kind == vcl::EntryKind::Directory;
    if (aDir != bDir)
        return aDir;
    std::string x = Folded(a.name), y = Folded(b.name);
    if (x != y)
        return x < y; // std::string compares bytes as unsigned char
    return a.name < b.name;
}

std::vector<std::string> Sorted(const std::vector<vcl::DirectoryEntry>& entries)
{
    std::vector<std::string> names;
    for (std::uint32_t index : vcl::SortedOrder(entries))
        names.push_back(entries[index].name);
    return names;
}

std::vector<std::string> ReferenceSorted(std::vector<vcl::DirectoryEntry> entries)
{
    std::sort(entries.begin(), entries.end(), ReferenceBefore);
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    return names;
}

TEST(EntrySort, DirectoriesFirstThenNamesWithoutRegardToCase)
{
    using K = vcl::EntryKind;
    std::vector<vcl::DirectoryEntry> entries = {
        {"b.mp3", K::File},
        {"Zeta", K::Directory},
        {"A.mp3", K::File},
        {"alpha", K::Directory},
        {"a.mp3", K::File},
        {"pipe", K::Other},
        {"\xe6\xad\x8c.mp3", K::File},
        {"_x", K::File},
        {"Track 0000000001 long name.mp3", K::File},
        {"track 0000000001 long Name.mp3", K::File},
        {"track 0000000001 long name.mp3.bak", K::File},
        {"track 0000000001 long.mp3", K::File},
        {"track 00000000", K::File},
        {"track 0000000", K::File},
    };
    EXPECT_EQ(Sorted(entries),
              (std::vector<std::string>{"alpha", "Zeta", "_x", "A.mp3", "a.mp3", "b.mp3", "pipe", "track 0000000",
                                        "track 00000000", "Track 0000000001 long name.mp3",
                                        "track 0000000001 long Name.mp3", "track 0000000001 long name.mp3.bak",
                                        "track 0000000001 long.mp3", "\xe6\xad\x8c.mp3"}));
}

TEST(EntrySort, AHugeListingSortedInPartsMatchesTheReference)
{
    std::mt19937 random(7);
    const std::string alphabet = "aAbB. _-09\xc3\xa9\xff";
    std::vector<vcl::DirectoryEntry> entries;
    for (int i = 0; i < 70000; ++i) {
        std::string name = i % 3 ? "Common prefix of some length " : "";
        for (int length = 1 + static_cast<int>(random() % 24); length > 0; --length)
            name += alphabet[random() % alphabet.size()];
        entries.push_back({name, random() % 10 ? vcl::EntryKind::File : vcl::EntryKind::Directory});
    }
    EXPECT_EQ(Sorted(entries), ReferenceSorted(entries));
    EXPECT_TRUE(vcl::SortedOrder({}).empty());
}

} // namespace
