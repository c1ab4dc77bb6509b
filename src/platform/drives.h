#pragma once

#include <string>
#include <string_view>
#include <vector>

// The drive list. On Windows the drives are the drive letters the system reports; on a
// system without drive letters every mounted volume that a user would open stands in for a
// drive, and its mount point is the drive's root.
enum class DriveKind { Fixed, Removable, Network, CdRom, RamDisk };

struct Drive {
    std::string root; // the mount point; on Windows "C:\" (the letter in upper case)
    // The drive list's line. On Windows the letter in lower case and a colon, then for a
    // fixed disk, a CD-ROM drive or a RAM disk a blank and "[label]" (the label in lower case,
    // "[]" when it cannot be read), for a network drive a blank and its connection in lower
    // case (else "[label]"), for a removable drive nothing. Elsewhere the root, a blank, and
    // "[label]" or the network source.
    std::string text;
    DriveKind kind = DriveKind::Fixed;
};

// The user's drives: on Windows each drive letter whose kind the system can tell, in letter
// order, no medium ever asked for (a removable drive is not touched); elsewhere every mounted
// volume that a user would open, as the desktop's file managers judge it, sorted by mount
// point. Never fails (an unreadable mount table gives none).
std::vector<Drive> listDrives();

// The index of the drive that holds folder, or -1: on Windows the drive of the folder's
// letter, in either case; elsewhere the drive with the longest root that contains it.
int driveOfFolder(const std::vector<Drive>& drives, std::string_view folder);
