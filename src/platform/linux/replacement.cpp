#include "platform/linux/replacement.h"

#include "platform/shared/leftover_names.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

bool isStillNamed(int folder, int fd, const std::string& name) {
    struct stat own {};
    struct stat named {};
    return ::fstat(fd, &own) == 0 &&
           ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           own.st_dev == named.st_dev && own.st_ino == named.st_ino;
}

bool lockAsOwnName(int folder, int fd, const std::string& name) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && isStillNamed(folder, fd, name);
}

SystemResult createTemporaryFile(int folder, TemporaryFile& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary.name = newTemporaryName();
        temporary.fd.reset(::openat(folder, temporary.name.c_str(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!temporary.fd) {
            if (errno != EEXIST)
                return lastSystemError();
            continue;
        }
        if (lockAsOwnName(folder, temporary.fd.get(), temporary.name))
            return {};
        temporary.fd.reset();
    }
    return systemError(EEXIST);
}

namespace {

constexpr int describingFlags =
    FS_NODUMP_FL | FS_NOATIME_FL | FS_COMPR_FL | FS_NOCOMP_FL | FS_NOCOW_FL | FS_SYNC_FL;

// A file system may take a flag and not keep it, so what the file shows afterwards is asked.
bool copyFlags(int from, int to) {
    int page = 0;
    if (::ioctl(from, FS_IOC_GETFLAGS, &page) != 0)
        return true; // the file system keeps no flags: the page shows none to keep
    int flags = 0;
    if (::ioctl(to, FS_IOC_GETFLAGS, &flags) != 0)
        return false;
    int wanted = (flags & ~describingFlags) | (page & describingFlags);
    return wanted == flags || (::ioctl(to, FS_IOC_SETFLAGS, &wanted) == 0 &&
                               ::ioctl(to, FS_IOC_GETFLAGS, &flags) == 0 &&
                               (flags & describingFlags) == (page & describingFlags));
}

// A new file takes its folder's project id where the folder passes it on, which need not
// be the page's.
bool copyProjectId(int from, int to) {
    fsxattr page{};
    if (::ioctl(from, FS_IOC_FSGETXATTR, &page) != 0)
        return true;
    fsxattr file{};
    if (::ioctl(to, FS_IOC_FSGETXATTR, &file) != 0)
        return false;
    if (file.fsx_projid == page.fsx_projid)
        return true;
    file.fsx_projid = page.fsx_projid;
    return ::ioctl(to, FS_IOC_FSSETXATTR, &file) == 0;
}

} // namespace

bool copyInodeFlags(int from, int to) {
    return copyFlags(from, to) && copyProjectId(from, to);
}
