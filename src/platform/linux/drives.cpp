/*
 * Lists the mounted volumes a user may browse as drives, and finds which drive holds a folder.
 * listDrives reads the mount table, keeps the last mount on each point, drops those isUserVolume
 * rejects and those that are not folders, then describes each with its device's udev label and
 * removable flag. driveOfFolder picks the drive whose root is the longest prefix of the folder
 * ending at a path boundary.
 */
#include "platform/drives.h"

#include "platform/linux/folder.h"
#include "platform/linux/mount_table.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace {

// A file that cannot be opened or read gives an empty string, which callers take as no answer.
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
        // A link that cannot be resolved gives an empty device and is left out.
        const std::string device = realPath(folder + "/" + entry.d_name);
        if (!device.empty())
            labels[device] = decodeEscapes(entry.d_name, "\\x", 2, 16);
    });
    return labels;
}

// The block device's removable flag; a partition takes its disk's flag.
bool isRemovableDevice(const std::string& device) {
    if (!device.starts_with("/dev/"))
        return false;
    // The device node's last name picks the sysfs entry: "/dev/sda1" is looked up as
    // /sys/class/block/sda1.
    const std::string block = "/sys/class/block/" + device.substr(device.rfind('/') + 1);
    std::string flag = readFileText(block + "/removable");
    // A partition's entry has no removable file of its own, so its disk's, one level up, is read.
    if (flag.empty())
        flag = readFileText(block + "/../removable");
    return flag.starts_with('1');
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

int driveOfFolder(const std::vector<Drive>& drives, std::string_view folder) {
    int best = -1;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const std::string& root = drives[i].root;
        // "/media/usb" contains "/media/usb/docs" but not "/media/usb2"; "/" ends with a slash and
        // contains every absolute path, and "/home" wins over it for "/home/a" by being longer.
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
    for (Mount& mount : parseMounts(readFileText("/proc/self/mounts")))
        visible[mount.mountPoint] = std::move(mount);
    const char* const home = std::getenv("HOME");
    std::erase_if(visible, [home](const auto& entry) {
        // Without HOME an empty string is passed in its place.
        return !isUserVolume(entry.second, home != nullptr ? home : "");
    });

    const std::map<std::string, std::string> labels = volumeLabels();
    std::vector<Drive> drives;
    for (const auto& [mountPoint, mount] : visible) {
        // Containers bind single files (/etc/hosts); those are no volumes to browse.
        if (!isFolder(mountPoint))
            continue;
        // Only a source that is a path names a device node; any other source gets an empty device,
        // which has no label and is never removable.
        const std::string device = mount.source.starts_with('/') ? realPath(mount.source) : "";
        const DriveKind kind = driveKind(mount.fileSystem, isRemovableDevice(device));
        const auto label = labels.find(device);
        drives.push_back(
            {mountPoint, driveText(mount, kind, label != labels.end() ? label->second : ""), kind});
    }
    return drives;
}
