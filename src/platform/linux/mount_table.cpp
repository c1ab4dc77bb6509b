/*
 * Parses the text of /proc/mounts and /proc/self/mountinfo into records, decoding their octal
 * escapes, and sorts file system types into pseudo ones, drive kinds and volumes a user would
 * open. driveText turns a mount into its shown line. isJournalOfAnotherCopy reads the live
 * mountinfo and opens each mount point of the recorded device to ask which file system it shows
 * now. The parsers read text only, so they can be tested on any table.
 */
#include "platform/linux/mount_table.h"

#include "base/ascii_case.h"
#include "base/errors.h"
#include "platform/linux/file_io.h"
#include "platform/linux/journal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

std::string decodeEscapes(std::string_view text, std::string_view marker, std::size_t digits,
                          int base) {
    std::string out;
    // Example with marker "\\", 3 digits, base 8: in "a\040b" at i=1 the code is "040", giving
    // byte 32 (a blank); i moves on by 1+3-1 to 4, and the loop's ++ lands on 'b', giving "a b".
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        const std::string_view code =
            rest.starts_with(marker) ? rest.substr(marker.size()).substr(0, digits) : "";
        unsigned byte = 0; // unsigned: a "-" is no digit
        const auto [end, error] =
            std::from_chars(code.data(), code.data() + code.size(), byte, base);
        // All three checks are needed: "\04" at the end yields a two-digit code, and "\04x" parses
        // only "04" and stops short, so in both the marker is copied as it stands.
        if (code.size() == digits && error == std::errc() && end == code.data() + code.size()) {
            out += static_cast<char>(byte);
            i += marker.size() + digits - 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {

// Calls take(fields) for each line of a table, its blank-separated fields to be read.
template <class Take> void forEachLine(std::string_view table, Take&& take) {
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        take(fields);
    }
}

} // namespace

std::vector<Mount> parseMounts(std::string_view table) {
    std::vector<Mount> mounts;
    forEachLine(table, [&](std::istringstream& fields) {
        Mount mount;
        // A line with fewer than three fields is dropped; the fields after the file system type
        // are never read.
        if (fields >> mount.source >> mount.mountPoint >> mount.fileSystem) {
            mount.source = decodeEscapes(mount.source, "\\", 3, 8);
            mount.mountPoint = decodeEscapes(mount.mountPoint, "\\", 3, 8);
            mounts.push_back(std::move(mount));
        }
    });
    return mounts;
}

std::vector<MountedDevice> parseMountInfo(std::string_view table) {
    std::vector<MountedDevice> mounts;
    forEachLine(table, [&](std::istringstream& fields) {
        std::string id, parent, numbers, root, mountPoint;
        unsigned major = 0, minor = 0;
        char colon = 0;
        // Only the first five mountinfo fields are read: id, parent id, major:minor, root and
        // mount point.
        if (!(fields >> id >> parent >> numbers >> root >> mountPoint))
            return;
        std::istringstream device(numbers);
        // "8:1" reads major 8, the colon, then minor 1, giving makedev(8, 1); a line whose third
        // field has no colon is dropped.
        if (device >> major >> colon >> minor && colon == ':')
            mounts.push_back({makedev(major, minor), decodeEscapes(mountPoint, "\\", 3, 8)});
    });
    return mounts;
}

bool isPseudoFileSystem(std::string_view fileSystem) {
    static constexpr std::array<std::string_view, 22> pseudo = {
        "proc",      "sysfs",      "cgroup",    "cgroup2",        "devpts",      "devtmpfs",
        "mqueue",    "debugfs",    "tracefs",   "securityfs",     "pstore",      "bpf",
        "configfs",  "fusectl",    "hugetlbfs", "autofs",         "binfmt_misc", "efivarfs",
        "selinuxfs", "rpc_pipefs", "nsfs",      "fuse.gvfsd-fuse"};
    return std::find(pseudo.begin(), pseudo.end(), fileSystem) != pseudo.end();
}

DriveKind driveKind(std::string_view fileSystem, bool removable) {
    static constexpr std::array<std::string_view, 14> network = {
        "nfs", "nfs4", "cifs",      "smb3",  "smbfs",      "ncpfs",       "afs",
        "9p",  "ceph", "glusterfs", "davfs", "fuse.sshfs", "fuse.rclone", "fuse.s3fs"};
    if (std::find(network.begin(), network.end(), fileSystem) != network.end())
        return DriveKind::Network;
    if (fileSystem == "iso9660" || fileSystem == "udf")
        return DriveKind::CdRom;
    if (fileSystem == "tmpfs" || fileSystem == "ramfs")
        return DriveKind::RamDisk;
    return removable ? DriveKind::Removable : DriveKind::Fixed;
}

namespace {

// Whether path lies under place (or is place) with no hidden folder between them.
bool isShownUnder(std::string_view path, std::string_view place) {
    // The boundary check keeps "/mediafoo" from counting as under "/media"; a place ending in '/'
    // such as "/" needs no separator. An empty home matches nothing.
    if (place.empty() || !path.starts_with(place) ||
        (path.size() > place.size() && path[place.size()] != '/' && !place.ends_with('/')))
        return false;
    // "/media/usb/.cache/x" holds "/." and so is not shown.
    return path.substr(place.size()).find("/.") == std::string_view::npos;
}

bool isSystemImageOrLayer(std::string_view fileSystem) {
    static constexpr std::array<std::string_view, 4> system = {"squashfs", "overlay", "fuse.portal",
                                                               "fuse.xdg-document-portal"};
    return std::find(system.begin(), system.end(), fileSystem) != system.end();
}

} // namespace

bool isUserVolume(const Mount& mount, std::string_view home) {
    if (isPseudoFileSystem(mount.fileSystem))
        return false;
    // Removable is passed as false because only the Network and RamDisk kinds are asked here.
    const DriveKind kind = driveKind(mount.fileSystem, false);
    // These are taken before the system-image check, so a root on overlay or squashfs still
    // counts.
    if (mount.mountPoint == "/" || kind == DriveKind::Network)
        return true;
    if (isSystemImageOrLayer(mount.fileSystem))
        return false;
    const std::string_view at = mount.mountPoint;
    const bool userPlace =
        isShownUnder(at, "/media") || isShownUnder(at, "/run/media") || isShownUnder(at, home);
    // A memory file system under /mnt is the system's own (a sandbox's, a service's).
    return userPlace || (kind != DriveKind::RamDisk && isShownUnder(at, "/mnt"));
}

std::string driveText(const Mount& mount, DriveKind kind, std::string_view label) {
    if (kind == DriveKind::Removable)
        return mount.mountPoint;
    if (kind == DriveKind::Network)
        return mount.mountPoint + " " + lowerAscii(mount.source);
    return mount.mountPoint + " [" + lowerAscii(label) + "]";
}

namespace {

std::string mountInfo() {
    const char* const path = "/proc/self/mountinfo";
    const UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC));
    if (!fd)
        return {};
    // A table that cannot be read gives no mounts, so isJournalOfAnotherCopy answers false.
    try {
        return readToEnd(fd.get(), 0, path, NulBytes::Kept);
    } catch (const Exception&) {
        return {};
    }
}

// Whether the mount point shows the file system of this id. One hidden under a later mount
// cannot show what is mounted on it, and is taken to hold it: a journal is acted on only
// when its file system is known to be gone from its device.
bool showsFileSystem(const MountedDevice& mount, std::uint64_t fileSystem) {
    // O_PATH opens the mount point without read permission on it.
    const UniqueFd fd(::open(mount.mountPoint.c_str(), O_PATH | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || st.st_dev != mount.device)
        return true;
    return fileSystemIdOf(fd.get(), st) == fileSystem;
}

} // namespace

bool isJournalOfAnotherCopy(const JournaledFile& recorded, dev_t pageDevice) {
    // A journal with no recorded device (0), or one recorded on the page's own device, is never
    // taken for another copy's.
    if (recorded.device == 0 || recorded.device == pageDevice)
        return false;
    // The recorded device may be mounted at several points; any one that shows the journal's file
    // system is enough.
    for (const MountedDevice& mount : parseMountInfo(mountInfo()))
        if (mount.device == recorded.device && showsFileSystem(mount, recorded.fileSystem))
            return true;
    return false;
}
