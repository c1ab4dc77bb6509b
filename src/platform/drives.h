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

// The user's volumes, sorted by mount point: every mounted volume that a user would open, as
// the desktop's file managers judge it. Never fails (an unreadable mount table gives none).
std::vector<Drive> listDrives();

// The index of the drive with the longest root that contains folder, or -1.
int driveOfFolder(const std::vector<Drive>& drives, std::string_view folder);
