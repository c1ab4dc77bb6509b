#include "platform/linux/copied_file_system.h"

#include "base/errors.h"
#include "platform/linux/journaled_file.h"
#include "platform/linux/mount_table.h"
#include "platform/linux/read_to_end.h"
#include "platform/linux/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

std::string mountInfo() {
    const char* const path = "/proc/self/mountinfo";
    const UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC));
    if (!fd)
        return {};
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
    const UniqueFd fd(::open(mount.mountPoint.c_str(), O_PATH | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || st.st_dev != mount.device)
        return true;
    return fileSystemIdOf(fd.get(), st) == fileSystem;
}

} // namespace

bool isJournalOfAnotherCopy(const JournaledFile& recorded, dev_t pageDevice) {
    if (recorded.device == 0 || recorded.device == pageDevice)
        return false;
    for (const MountedDevice& mount : parseMountInfo(mountInfo()))
        if (mount.device == recorded.device && showsFileSystem(mount, recorded.fileSystem))
            return true;
    return false;
}
