#pragma once
// The kinds of entry a file list may show (its FileType set), one bit each in
// the order a form stream names them (TFileListBox's property table), and the
// rule that decides, from a name and its kind, whether an entry is listed.

#include "vcl/filectrl/filesystem/FileMask.h"

#include <string_view>

enum TFileAttr : unsigned {
    ftReadOnly = 1u << 0,
    ftHidden = 1u << 1,   // a permission, not a kind: names starting with '.' are listed only with it
    ftSystem = 1u << 2,   // devices, pipes, sockets and links that lead nowhere
    ftVolumeID = 1u << 3, // no entry on Linux has it
    ftDirectory = 1u << 4,
    ftArchive = 1u << 5, // Linux keeps no archive bit: every plain file counts
    ftNormal = 1u << 6,
};
using TFileType = unsigned;

namespace vcl {

enum class EntryKind : unsigned char { Directory, File, Other };

struct ListingRule {
    FileMask mask{"*"};
    TFileType kinds = ftNormal;

    // Cheap checks on the name alone, before the entry's kind is looked up.
    bool AdmitsName(std::string_view name) const;
    // `readOnly()` is only asked when the answer matters (it costs a system call).
    template <class ReadOnly>
    bool AdmitsKind(EntryKind kind, ReadOnly&& readOnly) const
    {
        switch (kind) {
        case EntryKind::Directory: return kinds & ftDirectory;
        case EntryKind::File: return (kinds & (ftNormal | ftArchive)) || ((kinds & ftReadOnly) && readOnly());
        case EntryKind::Other: return kinds & ftSystem;
        }
        return false;
    }
};

inline bool IsHiddenName(std::string_view name) { return !name.empty() && name.front() == '.'; }

} // namespace vcl
