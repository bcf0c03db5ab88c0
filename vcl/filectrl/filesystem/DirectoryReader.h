#pragma once
// Reading one directory with POSIX calls on the raw bytes of its names, so a
// name that is not valid UTF-8 lists and opens like any other. Free of Qt: the
// worker threads of the lists run it.

#include "vcl/filectrl/filesystem/FileKinds.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>

namespace vcl {

struct DirectoryEntry {
    std::string name; // exact bytes on disk
    EntryKind kind = EntryKind::File;
};

// An open directory; closes itself.
class OpenDirectory {
public:
    // Throws EInOutError: Cannot open directory "/x/y": permission denied.
    static OpenDirectory Open(const std::string& path);

    const std::string& Path() const noexcept { return path_; }

    // The entries the rule admits, in the order the file system gives them.
    // Returns early, with what it has, once `stop` is set. Throws EInOutError
    // when reading fails part way (the medium went away, say).
    std::vector<DirectoryEntry> Read(const ListingRule& rule, const std::atomic<bool>& stop);

private:
    struct Closer {
        void operator()(DIR* dir) const noexcept { closedir(dir); }
    };
    OpenDirectory(std::string path, DIR* dir) : path_(std::move(path)), dir_(dir) {}

    std::string path_;
    std::unique_ptr<DIR, Closer> dir_;
};

} // namespace vcl
