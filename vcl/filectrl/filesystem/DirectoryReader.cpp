#include "vcl/filectrl/filesystem/DirectoryReader.h"

#include "vcl/filectrl/filesystem/PathNames.h"
#include "vcl/system/Exception.h"
#include "vcl/system/Messages.h"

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
    case DT_LNK:
    case DT_UNKNOWN: break;
    default: return EntryKind::Other;
    }
    struct stat info {};
    if (fstatat(dirFd, entry.d_name, &info, 0) != 0)
        return EntryKind::Other;
    if (S_ISDIR(info.st_mode))
        return EntryKind::Directory;
    if (S_ISREG(info.st_mode))
        return EntryKind::File;
    return EntryKind::Other;
}

// Read-only as a property of the file, as the FileType set means it: nobody
// is allowed to write it, whoever runs the player.
bool IsReadOnly(int dirFd, const dirent& entry)
{
    struct stat info {};
    return fstatat(dirFd, entry.d_name, &info, 0) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

OpenDirectory OpenDirectory::Open(const std::string& path)
{
    DIR* dir = opendir(path.c_str());
    if (!dir)
        throw EInOutError(msg::CannotOpenDirectory(path, ErrorText(errno)));
    return OpenDirectory(path, dir);
}

std::vector<DirectoryEntry> OpenDirectory::Read(const ListingRule& rule, const std::atomic<bool>& stop)
{
    std::vector<DirectoryEntry> entries;
    int fd = dirfd(dir_.get());
    while (!stop.load(std::memory_order_relaxed)) {
        errno = 0;
        const dirent* entry = readdir(dir_.get());
        if (!entry) {
            if (errno != 0)
                throw EInOutError(msg::CannotReadDirectory(path_, ErrorText(errno)));
            break;
        }
        if (!rule.AdmitsName(entry->d_name))
            continue;
        EntryKind kind = KindOf(fd, *entry);
        if (rule.AdmitsKind(kind, [&] { return IsReadOnly(fd, *entry); }))
            entries.push_back({entry->d_name, kind});
    }
    return entries;
}

} // namespace vcl
