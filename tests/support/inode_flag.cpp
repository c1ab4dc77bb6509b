/*
 * Sets one inode flag through the FS_IOC_GETFLAGS and FS_IOC_SETFLAGS ioctls for as long as the
 * object lives. The descriptor stays open so that the destructor can clear the flag again.
 */
#include "support/inode_flag.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Reads the current flags and changes only the one bit, so any other flags the file has are kept.
bool changeFlag(int fd, int flag, bool set) {
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        return false;
    flags = set ? flags | flag : flags & ~flag;
    return ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
}

} // namespace

InodeFlag::InodeFlag(const std::string& path, int flag)
    : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), flag_(flag) {
    if (fd_ < 0 || !changeFlag(fd_, flag_, true))
        failure_ = path + ": " + std::strerror(errno);
}

InodeFlag::~InodeFlag() {
    if (isSet())
        changeFlag(fd_, flag_, false);
    if (fd_ >= 0)
        ::close(fd_);
}
