#pragma once

#include "platform/drives.h"
#include "platform/shared/journal_format.h"

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The mount table: the drives' list of mounted volumes, and whether a journal found on
// another device belongs to a copy of the page's file system.

// One line of the system's mount table (/proc/mounts).
struct Mount {
    std::string source;
    std::string mountPoint;
    std::string fileSystem;
};

// Parses a mount table in the format of /proc/mounts (octal escapes decoded).
std::vector<Mount> parseMounts(std::string_view table);

// A mounted file system as /proc/self/mountinfo names it: its device number and where.
struct MountedDevice {
    dev_t device = 0;
    std::string mountPoint;
};

// Parses a table in the format of /proc/self/mountinfo (octal escapes decoded).
std::vector<MountedDevice> parseMountInfo(std::string_view table);

// Decodes escapes of the form marker + digits (in the given base) into their byte: the
// mount table writes a blank as \040, /dev/disk/by-label a blank of a label as \x20.
std::string decodeEscapes(std::string_view text, std::string_view marker, std::size_t digits,
                          int base);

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

// Whether a journal found for a page on another device than the one it recorded is the
// journal of another copy of the page's file system: the recorded device still holds a file
// system with the journal's id. A copy (an image copied, a snapshot) mounted beside its
// original has the same id, file numbers and times, so the page alone cannot tell them
// apart; the device that still holds the original can. After a remount the recorded device
// holds nothing of it, and the journal is the page's. Reads the mount table, so it is asked
// only of a journal found.
bool isJournalOfAnotherCopy(const JournaledFile& recorded, dev_t pageDevice);
