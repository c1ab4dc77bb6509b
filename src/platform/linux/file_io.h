#pragma once

#include "base/nul_bytes.h"
#include "platform/file_identity.h"
#include "platform/shared/system_result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

// Files beneath the rest of linux/: the descriptor that closes itself, whole writes and
// reads, and a status in the neutral terms of file_identity.h.

// Owns a file descriptor and closes it when it goes.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        reset(std::exchange(other.fd_, -1));
        return *this;
    }
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now and says whether the close went well (a late write error shows here).
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

  private:
    int fd_ = -1;
};

// Writes all of bytes at offset (ENOSPC when the file takes no more).
SystemResult writeAll(int fd, std::string_view bytes, off_t offset);

// Makes bytes the file's whole content, written over the old one, and flushes it to disk.
// Gives the failure of the first step that fails.
SystemResult overwriteWhole(int fd, std::string_view bytes);

// Reads the open file from its current offset, up to expectedSize bytes (fewer when it ends
// before). Throws as readToEnd.
std::string readExpected(int fd, std::size_t expectedSize, const std::string& path, NulBytes nul);

// Reads the open file from its current offset to its end. expectedSize (its size when
// opened) sizes the buffer; a file that has grown since is read on to its end all the
// same. Throws EReadError (naming path) when a read fails, ENulByteError as soon as a
// chunk holds a NUL byte when those are refused.
std::string readToEnd(int fd, std::size_t expectedSize, const std::string& path, NulBytes nul);

// A file's status in the neutral terms of file_identity.h.
inline FileTime fileTime(const timespec& time) {
    return {time.tv_sec, time.tv_nsec};
}

inline FileIdentity identityOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, fileTime(st.st_mtim), fileTime(st.st_ctim)};
}
