/*
 * Writes a whole buffer by positioned writes, resuming after short and interrupted ones, and on
 * that replaces a file's content, truncating the old tail, then flushes it.
 */
#include "platform/linux/write_all.h"

#include <cerrno>
#include <unistd.h>

bool writeAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t put = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (put < 0 && errno == EINTR)
            continue;
        // A write that takes nothing would loop forever, so it is reported as a full disk.
        if (put == 0)
            errno = ENOSPC;
        if (put <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
        offset += put;
    }
    return true;
}

bool overwriteWhole(int fd, std::string_view bytes) {
    return writeAll(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
           ::fdatasync(fd) == 0;
}
