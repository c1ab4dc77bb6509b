#include "platform/linux/inode_flags.h"

#include <linux/fs.h>
#include <sys/ioctl.h>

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
