#pragma once
// The machine's drives, as Linux has them: every mounted file system a person
// keeps files on (the root, home partitions, USB sticks, network shares), and
// none of the kernel's own (proc, sysfs, cgroups, ...), the run-time tmpfs
// under /run and /dev, container layers or package images.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

struct Drive {
    std::string mountPoint; // exact bytes
    std::string label;      // the volume label; empty when it has none
    std::string fsType;
    std::string device; // "major:minor"

    bool operator==(const Drive&) const = default;
};

// Volume labels by device ("8:17" -> "MUSIC").
using VolumeLabels = std::map<std::string, std::string>;

// The drives in /proc/self/mountinfo text, sorted by mount point; a mount
// point mounted over again is listed once, as its last mount.
std::vector<Drive> ParseMountInfo(std::string_view mountinfo, const VolumeLabels& labels);

// The labels udev publishes under /dev/disk/by-label; none when it has none.
VolumeLabels ReadVolumeLabels();
// The drives mounted now; a file bind-mounted over another file is no drive.
// Throws EInOutError when the mount table cannot be read.
std::vector<Drive> MountedDrives();

// The drive holding `path` (the longest mount point it lies under), -1 for none.
int DriveIndexFor(std::string_view path, const std::vector<Drive>& drives);

} // namespace vcl
