#include "platform/linux/replacement.h"

#include "platform/shared/leftover_names.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

int createTemporaryFile(int folder, TemporaryFile& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary.name = newTemporaryName();
        temporary.fd.reset(::openat(folder, temporary.name.c_str(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!temporary.fd) {
            if (errno != EEXIST)
                return errno;
            continue;
        }
        if (lockAsOwnName(folder, temporary.fd.get(), temporary.name))
            return 0;
        temporary.fd.reset();
    }
    return EEXIST;
}
