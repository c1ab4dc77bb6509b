#pragma once

#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>

// What tells a file read earlier from the same file changed since, or from another file
// now under its name: a write moves the modification time (and the size), a change of
// owner, mode or links moves the change time, a rename over its name brings another inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileIdentity of(const struct stat& st) {
        return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool isSameFile(const struct stat& st) const {
        return st.st_dev == device && st.st_ino == inode;
    }
    bool isUnchanged(const struct stat& st) const {
        return isSameFile(st) && st.st_size == size && sameTime(st.st_mtim, modified) &&
               sameTime(st.st_ctim, changed);
    }

  private:
    static bool sameTime(const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
};
