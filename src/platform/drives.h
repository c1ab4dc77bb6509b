#pragma once

#include <string>
#include <string_view>
#include <vector>

// The drive list's stand-in on a system without drive letters: every mounted volume that a
// user would open is one drive, and its mount point is the drive's root.
enum class DriveKind { Fixed, Removable, Network, CdRom, RamDisk };

struct Drive {
    std::string root; // the mount point
    std::string text; // the drive list's line: root, a blank, "[label]" or the network source
    DriveKind kind = DriveKind::Fixed;
};

// One line of the system's mount table.
struct Mount {
    std::string source;
    std::string mountPoint;
    std::string fileSystem;
};

// The user's volumes (isUserVolume), sorted by mount point; never fails (an unreadable table
// gives none).
std::vector<Drive> listDrives();

// Parses a mount table in the format of /proc/mounts (octal escapes decoded).
std::vector<Mount> parseMounts(std::string_view table);

// File systems that hold no files of the user: proc, sysfs, cgroup, devpts and the like.
bool isPseudoFileSystem(std::string_view fileSystem);

DriveKind driveKind(std::string_view fileSystem, bool removable);

// Whether a mounted volume is one that a user would open, as the desktop's file managers
// judge it: the root, network shares, and volumes mounted under /media, /run/media, /mnt
// or the home folder (no hidden folder on the way). The system's own mounts stay out:
// pseudo file systems, images of packages (squashfs), overlays, portals, and memory file
// systems outside the user's places.
bool isUserVolume(const Mount& mount, std::string_view home);

// The line for a drive: a removable drive's mount point alone (reading its label could wake
// the medium); otherwise the label in lower case between brackets, for a network drive its
// source in lower case instead.
std::string driveText(const Mount& mount, DriveKind kind, std::string_view label);

// The index of the drive with the longest root that contains folder, or -1.
int driveOfFolder(const std::vector<Drive>& drives, std::string_view folder);
