// The drive list from a mount table: real file systems in, the kernel's own
// and the system's run-time mounts out, labels attached, escapes undone.

#include "vcl/filectrl/filesystem/MountTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A desktop's mount table, trimmed: every kind of line it holds.
constexpr const char* kMountInfo =
    "22 28 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "23 28 0:22 / /sys rw,nosuid,nodev,noexec,relatime shared:2 - sysfs sysfs rw\n"
    "24 28 0:5 / /dev rw,nosuid,relatime shared:8 - devtmpfs udev rw,size=8000000k\n"
    "25 24 0:23 / /dev/pts rw,nosuid,noexec,relatime shared:9 - devpts devpts rw,gid=5,mode=620\n"
    "26 24 0:24 / /dev/shm rw,nosuid,nodev shared:10 - tmpfs tmpfs rw\n"
    "27 28 0:25 / /run rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs rw,size=1600000k\n"
    "28 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro\n"
    "29 23 0:26 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:4 - cgroup2 cgroup2 rw\n"
    "30 23 0:27 / /sys/fs/pstore rw,nosuid,nodev,noexec,relatime shared:6 - pstore pstore rw\n"
    "31 23 0:28 / /sys/fs/bpf rw,nosuid,nodev,noexec,relatime shared:7 - bpf bpf rw,mode=700\n"
    "32 22 0:29 / /proc/sys/fs/binfmt_misc rw,relatime shared:13 - autofs systemd-1 rw,fd=29\n"
    "33 24 0:19 / /dev/mqueue rw,nosuid,nodev,noexec,relatime shared:14 - mqueue mqueue rw\n"
    "34 24 0:30 / /dev/hugepages rw,relatime shared:15 - hugetlbfs hugetlbfs rw,pagesize=2M\n"
    "35 23 0:7 / /sys/kernel/debug rw,nosuid,nodev,noexec,relatime shared:16 - debugfs debugfs rw\n"
    "36 23 0:12 / /sys/kernel/tracing rw,nosuid,nodev,noexec,relatime shared:17 - tracefs tracefs rw\n"
    "37 23 0:31 / /sys/fs/fuse/connections rw,relatime shared:18 - fusectl fusectl rw\n"
    "38 23 0:20 / /sys/kernel/config rw,relatime shared:19 - configfs configfs rw\n"
    "39 23 0:6 / /sys/kernel/security rw,relatime shared:3 - securityfs securityfs rw\n"
    "40 27 0:32 / /run/lock rw,nosuid,nodev,noexec,relatime shared:20 - tmpfs tmpfs rw,size=5120k\n"
    "41 28 7:1 / /snap/core22/1122 ro,nodev,relatime shared:21 - squashfs /dev/loop1 ro\n"
    "42 28 8:3 / /home rw,relatime shared:22 - ext4 /dev/sda3 rw\n"
    "43 28 8:1 / /boot/efi rw,relatime shared:23 - vfat /dev/sda1 rw,fmask=0077\n"
    "44 28 0:33 / /tmp rw,nosuid,nodev shared:24 - tmpfs tmpfs rw\n"
    "45 27 0:34 / /run/user/1000 rw,nosuid,nodev,relatime shared:25 - tmpfs tmpfs rw,mode=700\n"
    "46 45 0:35 / /run/user/1000/gvfs rw,nosuid,nodev,relatime shared:26 - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "47 27 8:17 / /run/media/anna/MY\\040STICK rw,nosuid,nodev,relatime shared:27 - vfat /dev/sdb1 rw\n"
    "48 28 8:33 / /media/anna/KINGSTON rw,nosuid,nodev,relatime shared:28 - exfat /dev/sdc1 rw\n"
    "49 28 0:36 / /mnt/nas rw,relatime shared:29 - nfs4 nas:/music rw,vers=4.2\n"
    "50 28 0:37 / /mnt/share rw,relatime shared:30 - cifs //server/share rw,vers=3.1.1\n"
    "51 42 0:38 / /home/anna/remote rw,nosuid,nodev,relatime shared:31 - fuse.sshfs anna@box:/ rw\n"
    "52 28 0:39 / /var/lib/docker/overlay2/0a1b/merged rw,relatime - overlay overlay rw,lowerdir=/x\n"
    "53 28 8:49 / /mnt/usb rw,relatime shared:32 - ext4 /dev/sdd1 rw\n"
    "54 53 8:50 / /mnt/usb rw,relatime shared:33 - vfat /dev/sdd2 rw\n"
    "55 28 8:51 / /mnt/odd\\134name\\012here rw,relatime - ext4 /dev/sdd3 rw\n"
    "56 28 8:52 /music /srv/music rw,relatime shared:34 master:1 - ext4 /dev/sdd4 rw\n"
    "garbage that is no mount line\n";

const vcl::VolumeLabels kLabels = {{"8:2", "system"}, {"8:17", "MY STICK"}, {"8:33", "KINGSTON"}};

TEST(MountTable, ListsRealFileSystemsAndLeavesOutTheSystemsOwn)
{
    std::vector<std::string> mountPoints;
    for (const auto& drive : vcl::ParseMountInfo(kMountInfo, kLabels))
        mountPoints.push_back(drive.mountPoint);
    EXPECT_EQ(mountPoints,
              (std::vector<std::string>{"/", "/boot/efi", "/home", "/home/anna/remote", "/media/anna/KINGSTON",
                                        "/mnt/nas", "/mnt/odd\\name\nhere", "/mnt/share", "/mnt/usb",
                                        "/run/media/anna/MY STICK", "/srv/music", "/tmp"}));
}

TEST(MountTable, KeepsLabelsTypesAndTheLastMountOfAPlace)
{
    auto drives = vcl::ParseMountInfo(kMountInfo, kLabels);
    auto find = [&](const std::string& mountPoint) {
        for (const auto& drive : drives)
            if (drive.mountPoint == mountPoint)
                return drive;
        ADD_FAILURE() << mountPoint << " is missing";
        return vcl::Drive{};
    };
    EXPECT_EQ(find("/").label, "system");
    EXPECT_EQ(find("/run/media/anna/MY STICK").label, "MY STICK");
    EXPECT_EQ(find("/home").label, "");
    EXPECT_EQ(find("/mnt/nas").fsType, "nfs4");
    EXPECT_EQ(find("/mnt/usb").fsType, "vfat");
    EXPECT_EQ(find("/mnt/usb").device, "8:50");
}

TEST(MountTable, EmptyOrBrokenTablesGiveNoDrives)
{
    EXPECT_TRUE(vcl::ParseMountInfo("", {}).empty());
    EXPECT_TRUE(vcl::ParseMountInfo("1 2 3:4 / /x rw\n", {}).empty()); // no "-" separator
}

TEST(MountTable, TheDriveOfAPathIsTheLongestMountPointAboveIt)
{
    auto drives = vcl::ParseMountInfo(kMountInfo, kLabels);
    auto driveOf = [&](const char* path) {
        int index = vcl::DriveIndexFor(path, drives);
        return index < 0 ? std::string("none") : drives[static_cast<std::size_t>(index)].mountPoint;
    };
    EXPECT_EQ(driveOf("/home/anna/Music"), "/home");
    EXPECT_EQ(driveOf("/home/anna/remote/x"), "/home/anna/remote");
    EXPECT_EQ(driveOf("/homework"), "/");
    EXPECT_EQ(driveOf("/"), "/");
    EXPECT_EQ(vcl::DriveIndexFor("/x", {}), -1);
}

TEST(MountTable, TheMachinesOwnTableHoldsTheCurrentDirectory)
{
    auto drives = vcl::MountedDrives();
    ASSERT_FALSE(drives.empty());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_GE(vcl::DriveIndexFor(cwd, drives), 0);
    for (const auto& drive : drives)
        EXPECT_NE(drive.fsType, "proc") << drive.mountPoint;
}

} // namespace
