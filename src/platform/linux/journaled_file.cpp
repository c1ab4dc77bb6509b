#include "platform/linux/journaled_file.h"

#include "platform/linux/file_status.h"

#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>

namespace {

// The inode's generation, which the file system draws anew for each file it makes on a
// number: where it gives one (ext4, xfs, btrfs), a later file under the number differs.
std::uint64_t generationOf(int fd) {
    int generation = 0;
    return ::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0 ? static_cast<unsigned>(generation) : 0;
}

FileTime bornOf(int fd) {
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &st) != 0 || (st.stx_mask & STATX_BTIME) == 0)
        return {};
    return {st.stx_btime.tv_sec, st.stx_btime.tv_nsec};
}

} // namespace

std::uint64_t fileSystemIdOf(int fd, const struct stat& st) {
    struct statfs fs {};
    std::uint64_t id = 0;
    if (::fstatfs(fd, &fs) == 0)
        std::memcpy(&id, &fs.f_fsid, sizeof id);
    return id != 0 ? id : st.st_dev;
}

JournaledFile journaledFileOf(int fd, const struct stat& st, std::uint64_t fileSystem) {
    return {fileSystem,           st.st_ino,  generationOf(fd),
            bornOf(fd),           st.st_size, fileTime(st.st_mtim),
            fileTime(st.st_ctim), st.st_dev};
}
