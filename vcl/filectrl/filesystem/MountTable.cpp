#include "vcl/filectrl/filesystem/MountTable.h"

#include "vcl/filectrl/filesystem/PathNames.h"
#include "vcl/system/Exception.h"
#include "vcl/system/Messages.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace vcl {
namespace {

// File systems that hold no one's files, wherever they are mounted.
constexpr std::array<std::string_view, 25> kPseudoTypes = {
    "proc", "sysfs",      "cgroup",    "cgroup2",   "devpts",   "devtmpfs",   "securityfs",  "debugfs",     "tracefs",
    "bpf",  "mqueue",     "hugetlbfs", "fusectl",   "configfs", "pstore",     "autofs",      "binfmt_misc", "efivarfs",
    "nsfs", "rpc_pipefs", "nfsd",      "selinuxfs", "squashfs", "fuse.lxcfs", "fuse.portal",
};

// Where the system mounts its own things: run-time tmpfs, container layers,
// package images. /run/media is where USB sticks go, so it stays.
bool InSystemPlace(std::string_view mountPoint)
{
    constexpr std::string_view places[] = {
        "/proc", "/sys", "/dev", "/run", "/var/lib/docker", "/var/lib/containers", "/snap", "/var/lib/snapd"};
    if (IsWithin(mountPoint, "/run/media"))
        return false;
    return std::any_of(std::begin(places), std::end(places),
                       [&](std::string_view place) { return IsWithin(mountPoint, place); });
}

bool IsDrive(std::string_view mountPoint, std::string_view fsType)
{
    return std::find(kPseudoTypes.begin(), kPseudoTypes.end(), fsType) == kPseudoTypes.end() &&
           !InSystemPlace(mountPoint);
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// mountinfo spells space, tab, newline and backslash in octal: "\040".
std::string UnescapeOctal(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        bool escape = field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) &&
                      IsOctal(field[i + 3]);
        if (escape) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// udev spells unsafe bytes of a label in hex: "My\x20Stick".
std::string UnescapeHex(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        bool escape =
            name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && IsHex(name[i + 2]) && IsHex(name[i + 3]);
        if (escape) {
            out += static_cast<char>(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        std::size_t space = line.find(' ');
        if (space != 0)
            fields.push_back(line.substr(0, space));
        if (space == std::string_view::npos)
            break;
        line.remove_prefix(space + 1);
    }
    return fields;
}

struct Mount {
    Drive drive;
    bool isDrive = false;
};

// One line: id parent major:minor root mount-point options [optional...] - type source super-options
std::optional<Mount> ParseLine(std::string_view line, const VolumeLabels& labels)
{
    std::vector<std::string_view> fields = SplitFields(line);
    auto separator = std::find(fields.begin(), fields.end(), "-");
    if (separator == fields.end() || separator - fields.begin() < 6 || separator + 1 == fields.end())
        return std::nullopt;
    Mount mount;
    mount.drive.device = std::string(fields[2]);
    mount.drive.mountPoint = UnescapeOctal(fields[4]);
    mount.drive.fsType = std::string(separator[1]);
    if (auto label = labels.find(mount.drive.device); label != labels.end())
        mount.drive.label = label->second;
    mount.isDrive = IsDrive(mount.drive.mountPoint, mount.drive.fsType);
    return mount;
}

} // namespace

std::vector<Drive> ParseMountInfo(std::string_view mountinfo, const VolumeLabels& labels)
{
    std::vector<Mount> mounts;
    for (;;) {
        std::size_t end = mountinfo.find('\n');
        if (auto mount = ParseLine(mountinfo.substr(0, end), labels)) {
            // A later mount on the same place hides the earlier one.
            std::erase_if(mounts, [&](const Mount& m) { return m.drive.mountPoint == mount->drive.mountPoint; });
            mounts.push_back(std::move(*mount));
        }
        if (end == std::string_view::npos)
            break;
        mountinfo.remove_prefix(end + 1);
    }
    std::vector<Drive> drives;
    for (auto& mount : mounts)
        if (mount.isDrive)
            drives.push_back(std::move(mount.drive));
    std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) { return a.mountPoint < b.mountPoint; });
    return drives;
}

VolumeLabels ReadVolumeLabels()
{
    VolumeLabels labels;
    const std::string directory = "/dev/disk/by-label";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()), closedir);
    if (!dir)
        return labels; // no udev, or no disk has a label
    while (const dirent* entry = readdir(dir.get())) {
        struct stat info {};
        if (entry->d_name[0] == '.' || stat(JoinPath(directory, entry->d_name).c_str(), &info) != 0 ||
            !S_ISBLK(info.st_mode))
            continue;
        labels[std::to_string(major(info.st_rdev)) + ":" + std::to_string(minor(info.st_rdev))] =
            UnescapeHex(entry->d_name);
    }
    return labels;
}

std::vector<Drive> MountedDrives()
{
    const char* table = "/proc/self/mountinfo";
    std::ifstream file(table, std::ios::binary);
    std::ostringstream text;
    if (!(file && text << file.rdbuf()))
        throw EInOutError(msg::CannotReadDriveList(table, ErrorText(errno)));
    std::vector<Drive> drives = ParseMountInfo(text.str(), ReadVolumeLabels());
    std::erase_if(drives, [](const Drive& drive) {
        struct stat info {};
        return stat(drive.mountPoint.c_str(), &info) != 0 || !S_ISDIR(info.st_mode);
    });
    return drives;
}

int DriveIndexFor(std::string_view path, const std::vector<Drive>& drives)
{
    int best = -1;
    for (std::size_t i = 0; i < drives.size(); ++i)
        if (IsWithin(path, drives[i].mountPoint) &&
            (best < 0 || drives[i].mountPoint.size() > drives[static_cast<std::size_t>(best)].mountPoint.size()))
            best = static_cast<int>(i);
    return best;
}

} // namespace vcl
