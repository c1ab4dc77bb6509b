/*
 * Mounts a tmpfs of the given size on a fresh TempFolder so tests can fill a disk for real; a
 * failed mount is recorded instead of thrown, and only a successful one is detached at the end,
 * before the folder itself is removed.
 */
#include "support/small_file_system.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>

SmallFileSystem::SmallFileSystem(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = ::mount("brisklet-test", folder_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_)
        mountError_ = std::strerror(errno);
}

// MNT_DETACH unmounts even while files are still open.
SmallFileSystem::~SmallFileSystem() {
    if (mounted_)
        ::umount2(folder_.path().c_str(), MNT_DETACH);
}

// The bytes an unprivileged writer can still use; if statvfs fails, the zeroed struct gives 0.
std::size_t SmallFileSystem::freeBytes() const {
    struct statvfs st {};
    ::statvfs(folder_.path().c_str(), &st);
    return static_cast<std::size_t>(st.f_bavail) * st.f_frsize;
}
