/*
 * Lists the mounted volumes a user would browse, from /proc/self/mounts. parseMounts splits and
 * unescapes each line; listDrives keeps the last mount per mount point, drops those isUserVolume
 * rejects and those that are no folders, then sorts each into a kind by its file system type and
 * the block device's removable flag in sysfs. Labels come from the by-label links, keyed by
 * resolved device path, so a mount's source is resolved with realPath before the lookup. driveText
 * builds the shown text per kind, and driveOfFolder maps a folder to the drive whose root holds it
 * most closely.
 */
#include "platform/drives.h"

#include "base/ascii_case.h"
#include "platform/folder_path.h"
#include "platform/posix/folder_entries.h"
#include "platform/posix/real_path.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace {

// Decodes escapes of the form marker + digits (in the given base) into their byte: the
// mount table writes a blank as \040, /dev/disk/by-label a blank of a label as \x20.
std::string decodeEscapes(std::string_view text, std::string_view marker, std::size_t digits,
                          int base) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        // code is empty when no marker starts here, so the parse fails and the byte is copied as
        // it is; it is also cut to at most digits characters.
        const std::string_view code =
            rest.starts_with(marker) ? rest.substr(marker.size()).substr(0, digits) : "";
        unsigned byte = 0; // unsigned: a "-" is no digit
        const auto [end, error] =
            std::from_chars(code.data(), code.data() + code.size(), byte, base);
        // Every digit must parse: for \040 in base 8 code is "040", byte 32, and i skips the
        // marker and three digits (the loop's ++i takes the last). A short or partly numeric code,
        // such as "\04" at the text's end, is copied byte by byte.
        if (code.size() == digits && error == std::errc() && end == code.data() + code.size()) {
            out += static_cast<char>(byte);
            i += marker.size() + digits - 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A missing or unreadable file gives an empty string, which the callers take as absent.
std::string readFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Device node (resolved) -> volume label, from the links udev keeps.
std::map<std::string, std::string> volumeLabels() {
    const std::string folder = "/dev/disk/by-label";
    std::map<std::string, std::string> labels;
    const FolderEntries entries = openFolderEntries(folder);
    if (!entries)
        return labels;
    forEachEntry(entries.get(), [&](const dirent& entry) {
        // Resolved so that the key matches the resolved mount source in listDrives; an entry that
        // gives an empty path is left out.
        const std::string device = realPath(folder + "/" + entry.d_name);
        if (!device.empty())
            labels[device] = decodeEscapes(entry.d_name, "\\x", 2, 16);
    });
    return labels;
}

// The block device's removable flag; a partition takes its disk's flag.
bool isRemovableDevice(const std::string& device) {
    // An empty device, or anything outside /dev, is never removable. The block name is the last
    // component: /dev/sdb1 gives /sys/class/block/sdb1, and where that holds no flag, the folder
    // above it, the partition's disk, is read.
    if (!device.starts_with("/dev/"))
        return false;
    const std::string block = "/sys/class/block/" + device.substr(device.rfind('/') + 1);
    std::string flag = readFileText(block + "/removable");
    if (flag.empty())
        flag = readFileText(block + "/../removable");
    // A flag that cannot be read is empty and counts as fixed.
    return flag.starts_with('1');
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// Only the first three whitespace-separated fields are taken, and shorter lines are skipped.
// Escapes are undone after the split, since a blank would otherwise cut a field: "/mnt/my\040disk"
// becomes "/mnt/my disk".
std::vector<Mount> parseMounts(std::string_view table) {
    std::vector<Mount> mounts;
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Mount mount;
        if (fields >> mount.source >> mount.mountPoint >> mount.fileSystem) {
            mount.source = decodeEscapes(mount.source, "\\", 3, 8);
            mount.mountPoint = decodeEscapes(mount.mountPoint, "\\", 3, 8);
            mounts.push_back(std::move(mount));
        }
    }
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

// Network types come first, then optical and memory ones; only what is none of them looks at
// removable, so a tmpfs is never Removable.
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
    // The byte after place must be a slash unless place ends in one, so "/media2" is not under
    // "/media". An empty place, as HOME unset gives, matches nothing.
    if (place.empty() || !path.starts_with(place) ||
        (path.size() > place.size() && path[place.size()] != '/' && !place.ends_with('/')))
        return false;
    // "/media/u/.cache/x" fails here: the rest holds "/.".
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
    // Asked with removable false only to tell network and memory types apart.
    const DriveKind kind = driveKind(mount.fileSystem, false);
    // The root and every network mount are shown wherever they are mounted, before the system
    // image filter.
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

// Removable shows its mount point alone; network adds the lowered source; the rest add the lowered
// label in brackets, which stay empty where no label was found.
std::string driveText(const Mount& mount, DriveKind kind, std::string_view label) {
    if (kind == DriveKind::Removable)
        return mount.mountPoint;
    if (kind == DriveKind::Network)
        return mount.mountPoint + " " + lowerAscii(mount.source);
    return mount.mountPoint + " [" + lowerAscii(label) + "]";
}

// The longest root that is a prefix on a slash boundary wins: with roots "/" and "/home",
// "/home/u" gives the index of "/home", while "/homework" goes to "/". -1 when no root holds
// folder.
int driveOfFolder(const std::vector<Drive>& drives, std::string_view folder) {
    int best = -1;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const std::string& root = drives[i].root;
        const bool contains =
            folder.starts_with(root) &&
            (folder.size() == root.size() || root.ends_with('/') || folder[root.size()] == '/');
        if (contains && (best < 0 || root.size() > drives[best].root.size()))
            best = static_cast<int>(i);
    }
    return best;
}

std::vector<Drive> listDrives() {
    // A later mount on the same point hides the earlier one, so the last one counts.
    std::map<std::string, Mount> visible;
    // Keyed by mount point, so a later line overwrites an earlier one, and the drives come out
    // sorted by mount point.
    for (Mount& mount : parseMounts(readFileText("/proc/self/mounts")))
        visible[mount.mountPoint] = std::move(mount);
    const char* const home = std::getenv("HOME");
    std::erase_if(visible, [home](const auto& entry) {
        return !isUserVolume(entry.second, home != nullptr ? home : "");
    });

    const std::map<std::string, std::string> labels = volumeLabels();
    std::vector<Drive> drives;
    for (const auto& [mountPoint, mount] : visible) {
        // Containers bind single files (/etc/hosts); those are no volumes to browse.
        if (!isFolder(mountPoint))
            continue;
        // A source not starting with a slash gets an empty device, which is neither removable nor
        // labelled.
        const std::string device = mount.source.starts_with('/') ? realPath(mount.source) : "";
        const DriveKind kind = driveKind(mount.fileSystem, isRemovableDevice(device));
        const auto label = labels.find(device);
        drives.push_back(
            {mountPoint, driveText(mount, kind, label != labels.end() ? label->second : ""), kind});
    }
    return drives;
}
