#include "vcl/filectrl/DirectoryReader.h"

#include "vcl/filectrl/PathNames.h"
#include "vcl/system/Exception.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace vcl {
namespace {

// A link is what it leads to; a link that leads nowhere is shown as "system".
EntryKind KindOf(int dirFd, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_DIR: return EntryKind::Directory;
    case DT_REG: return EntryKind::File;
    case DT_LNK: case DT_UNKNOWN: break;
    default: return EntryKind::Other;
    }
    struct stat info {};
    if (fstatat(dirFd, entry.d_name, &info, 0) != 0)
        return EntryKind::Other;
    if (S_ISDIR(info.st_mode)) return EntryKind::Directory;
    if (S_ISREG(info.st_mode)) return EntryKind::File;
    return EntryKind::Other;
}

// Read-only as a property of the file, as the FileType set means it: nobody
// is allowed to write it, whoever runs the player.
bool IsReadOnly(int dirFd, const dirent& entry)
{
    struct stat info {};
    return fstatat(dirFd, entry.d_name, &info, 0) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

unsigned char Fold(char c)
{
    auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 32) : byte;
}

int CompareFolded(const std::string& a, const std::string& b) noexcept
{
    std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        unsigned char x = Fold(a[i]), y = Fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace

OpenDirectory OpenDirectory::Open(const std::string& path)
{
    DIR* dir = opendir(path.c_str());
    if (!dir)
        throw EInOutError("Cannot open directory \"" + path + "\": " + ErrorText(errno));
    return OpenDirectory(path, dir);
}

std::vector<DirectoryEntry> OpenDirectory::Read(const ListingRule& rule, const std::atomic<bool>& stop)
{
    std::vector<DirectoryEntry> entries;
    int fd = dirfd(dir_.get());
    for (;;) {
        if (stop.load(std::memory_order_relaxed))
            return entries;
        errno = 0;
        const dirent* entry = readdir(dir_.get());
        if (!entry) {
            if (errno != 0)
                throw EInOutError("Cannot read directory \"" + path_ + "\": " + ErrorText(errno));
            return entries;
        }
        if (!rule.AdmitsName(entry->d_name))
            continue;
        EntryKind kind = KindOf(fd, *entry);
        auto readOnly = [&] { return IsReadOnly(fd, *entry); };
        if (rule.AdmitsKind(kind, readOnly))
            entries.push_back({entry->d_name, kind});
    }
}

bool EntryBefore(const DirectoryEntry& a, const DirectoryEntry& b) noexcept
{
    bool aDirectory = a.kind == EntryKind::Directory, bDirectory = b.kind == EntryKind::Directory;
    if (aDirectory != bDirectory)
        return aDirectory;
    int folded = CompareFolded(a.name, b.name);
    return folded != 0 ? folded < 0 : a.name < b.name;
}

void SortEntries(std::vector<DirectoryEntry>& entries)
{
    std::sort(entries.begin(), entries.end(), EntryBefore);
}

} // namespace vcl
