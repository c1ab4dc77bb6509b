/*
 * Checks the Linux drive list piece by piece. parseMounts and parseMountInfo turn mount-table text
 * into records. isPseudoFileSystem, driveKind and isUserVolume decide which records become drives
 * and of what kind, driveText builds the text shown for a drive, and driveOfFolder maps a folder
 * to its drive. The pure functions are fed literal text, so each rule is tested apart from the
 * machine's own mounts. Only the last test calls listDrives on the running system, and it checks
 * only what holds on any machine.
 */
#include "platform/linux/mount_table.h"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

namespace {

// Each line is source, mount point, type, options and two numbers. A backslash followed by three
// octal digits is decoded, so \040 becomes a space and \011 a tab. A trailing backslash, "\04x"
// and "\-12" are not full escapes and stay as written.
TEST(Drives, ParsesTheMountTableWithItsEscapes) {
    const std::vector<Mount> mounts = parseMounts("/dev/sda1 / ext4 rw,relatime 0 0\n"
                                                  "proc /proc proc rw 0 0\n"
                                                  "/dev/sdb1 /media/My\\040Stick vfat rw 0 0\n"
                                                  "//server/share /mnt/tab\\011x cifs rw 0 0\n"
                                                  "/dev/sdc1 /mnt/end\\ ext4 rw 0 0\n"
                                                  "/dev/sdd1 /mnt/\\04x\\-12 ext4 rw 0 0\n"
                                                  "broken-line\n");
    // Seven lines give six mounts: the one-field line yields no record. proc is still kept at
    // index 1, so the indexes follow the input lines in order.
    ASSERT_EQ(mounts.size(), 6u);
    EXPECT_EQ(mounts[0].source, "/dev/sda1");
    EXPECT_EQ(mounts[0].mountPoint, "/");
    EXPECT_EQ(mounts[0].fileSystem, "ext4");
    EXPECT_EQ(mounts[2].mountPoint, "/media/My Stick");
    EXPECT_EQ(mounts[3].mountPoint, "/mnt/tab\tx");
    EXPECT_EQ(mounts[3].fileSystem, "cifs");
    EXPECT_EQ(mounts[4].mountPoint, "/mnt/end\\"); // no escape, kept as it stands
    EXPECT_EQ(mounts[5].mountPoint, "/mnt/\\04x\\-12");
}

// In a mountinfo line the third field is major:minor, expected packed as makedev gives it. The
// mount point is the fifth field, with escapes decoded as above. The optional "shared:1" field
// before "-" does not shift them. A line without a device field is skipped.
TEST(Drives, ParsesTheDevicesOfTheMountInfoTable) {
    const std::vector<MountedDevice> mounts =
        parseMountInfo("29 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
                       "41 29 7:12 /site /mnt/my\\040copy rw - ext4 /dev/loop12 rw\n"
                       "no device here\n");
    ASSERT_EQ(mounts.size(), 2u);
    EXPECT_EQ(mounts[0].device, makedev(259, 2));
    EXPECT_EQ(mounts[0].mountPoint, "/");
    EXPECT_EQ(mounts[1].device, makedev(7, 12));
    EXPECT_EQ(mounts[1].mountPoint, "/mnt/my copy");
}

// tmpfs and overlay are not pseudo here. Whether they show as drives is left to isUserVolume, by
// mount point, as its tmpfs and overlay cases show.
TEST(Drives, PseudoFileSystemsAreNoDrives) {
    for (const char* type : {"proc", "sysfs", "cgroup", "cgroup2", "devpts", "mqueue"})
        EXPECT_TRUE(isPseudoFileSystem(type)) << type;
    for (const char* type : {"ext4", "btrfs", "vfat", "tmpfs", "nfs4", "iso9660", "overlay"})
        EXPECT_FALSE(isPseudoFileSystem(type)) << type;
}

// A type with a kind of its own wins over the flag: iso9660 is CdRom although flagged removable,
// and nfs, cifs and fuse.sshfs are Network. Only for plain types such as ext4 and vfat does the
// removable flag choose between Removable and Fixed.
TEST(Drives, KindFollowsTheFileSystemThenTheRemovableFlag) {
    struct Case {
        const char* fileSystem;
        bool removable;
        DriveKind kind;
    };
    const Case cases[] = {
        {"ext4", false, DriveKind::Fixed},         {"vfat", true, DriveKind::Removable},
        {"nfs", false, DriveKind::Network},        {"cifs", false, DriveKind::Network},
        {"fuse.sshfs", false, DriveKind::Network}, {"iso9660", true, DriveKind::CdRom},
        {"udf", false, DriveKind::CdRom},          {"tmpfs", false, DriveKind::RamDisk},
        {"ramfs", false, DriveKind::RamDisk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(driveKind(c.fileSystem, c.removable), c.kind) << c.fileSystem;
}

// A fixed drive shows its mount point and then its label in lower case inside brackets, with empty
// brackets for an empty label. A network drive shows its source in lower case and drops the label
// passed in. A removable drive shows its mount point alone.
TEST(Drives, TextShowsTheLowerCaseLabelOrTheNetworkSource) {
    const Mount disk{"/dev/sda1", "/home", "ext4"};
    EXPECT_EQ(driveText(disk, DriveKind::Fixed, "SYSTEM"), "/home [system]");
    EXPECT_EQ(driveText(disk, DriveKind::Fixed, ""), "/home []");
    const Mount share{"//Server/Share", "/mnt/web", "cifs"};
    EXPECT_EQ(driveText(share, DriveKind::Network, "ignored"), "/mnt/web //server/share");
    // A removable drive is not woken to read its label: its name alone.
    EXPECT_EQ(driveText({"/dev/sdb1", "/media/stick", "vfat"}, DriveKind::Removable, "STICK"),
              "/media/stick");
}

// The second argument is the user's home. Shown: the root, media under /media and /run/media,
// folders under /mnt, folders in the home, and network mounts anywhere. Hidden: tmpfs under /dev,
// /sys and /run/user, squashfs images, container overlays, portal mounts, /boot and dot-folders in
// the home. /mediafiles is hidden, so the /media rule compares whole path components, and a pseudo
// type stays hidden even under /media.
TEST(Drives, OnlyTheVolumesAUserWouldOpenAreDrives) {
    struct Case {
        Mount mount;
        bool shown;
    };
    const Case cases[] = {
        {{"/dev/vda", "/", "ext4"}, true},
        {{"overlay", "/", "overlay"}, true},
        {{"/dev/sdb1", "/media/stick", "vfat"}, true},
        {{"/dev/sdc1", "/run/media/ann/DISK", "exfat"}, true},
        {{"/dev/sdd1", "/mnt/backup", "ext4"}, true},
        {{"/dev/sdd2", "/mnt", "xfs"}, true},
        {{"/dev/sde1", "/home/ann/data", "btrfs"}, true},
        {{"none", "/home/ann/ram", "tmpfs"}, true},
        {{"//server/share", "/srv/share", "cifs"}, true},
        {{"host:/export", "/net/export", "nfs4"}, true},
        {{"ann@host:", "/home/ann/.remote/x", "fuse.sshfs"}, true},
        {{"tmpfs", "/dev/shm", "tmpfs"}, false},
        {{"tmpfs", "/sys/fs/cgroup", "tmpfs"}, false},
        {{"tmpfs", "/run/user/1000", "tmpfs"}, false},
        {{"none", "/mnt/sandboxing/env/v1/python", "tmpfs"}, false},
        {{"/dev/loop3", "/snap/core/1234", "squashfs"}, false},
        {{"/dev/loop4", "/media/ann/image", "squashfs"}, false},
        {{"overlay", "/var/lib/docker/overlay2/x/merged", "overlay"}, false},
        {{"portal", "/run/user/1000/doc", "fuse.portal"}, false},
        {{"/dev/sda2", "/boot", "ext4"}, false},
        {{"/dev/sde2", "/home/ann/.cache/vol", "ext4"}, false},
        {{"/dev/sdf1", "/mediafiles", "ext4"}, false},
        {{"proc", "/media/proc", "proc"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isUserVolume(c.mount, "/home/ann"), c.shown)
            << c.mount.mountPoint << " (" << c.mount.fileSystem << ")";
    // With an empty home, the same btrfs mount in /home/ann is no longer shown.
    EXPECT_FALSE(isUserVolume({"/dev/sde1", "/home/ann/data", "btrfs"}, ""));
}

// The drive chosen is the one with the longest root that holds the folder, compared by whole
// components. So "/homework" falls to "/" and not "/home". "/home/web/site" lies under "/",
// "/home" and "/home/web", and index 2 wins with the longest root. An empty list gives -1.
TEST(Drives, AFolderBelongsToTheLongestRootThatHoldsIt) {
    const std::vector<Drive> drives = {
        {"/", "/ []", DriveKind::Fixed},
        {"/home", "/home []", DriveKind::Fixed},
        {"/home/web", "/home/web []", DriveKind::Network},
    };
    EXPECT_EQ(driveOfFolder(drives, "/"), 0);
    EXPECT_EQ(driveOfFolder(drives, "/etc"), 0);
    EXPECT_EQ(driveOfFolder(drives, "/home"), 1);
    EXPECT_EQ(driveOfFolder(drives, "/homework"), 0);
    EXPECT_EQ(driveOfFolder(drives, "/home/web/site"), 2);
    EXPECT_EQ(driveOfFolder({}, "/home"), -1);
}

// Runs on this machine's real mount table, so it checks only rules that hold everywhere: "/" comes
// first, roots are strictly sorted, and /proc and /sys are absent.
TEST(Drives, TheRealListHoldsTheRootSortedAndWithoutPseudoSystems) {
    const std::vector<Drive> drives = listDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().root, "/");
    for (std::size_t i = 1; i < drives.size(); ++i)
        EXPECT_LT(drives[i - 1].root, drives[i].root);
    for (const Drive& drive : drives) {
        EXPECT_NE(drive.root, "/proc");
        EXPECT_NE(drive.root, "/sys");
        // The text is either the root alone, as for a removable drive, or the root, a space and
        // more, as driveText builds it.
        EXPECT_TRUE(drive.text == drive.root || drive.text.starts_with(drive.root + " "))
            << drive.text;
    }
}

} // namespace
