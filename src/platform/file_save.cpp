#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/replacement.h"
#include "platform/save_batch.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t put = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
        offset += put;
    }
    return true;
}

// The file the bytes go to: a link's final target, so that the link stays a link.
std::string resolvedTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        throw EFCreateError(path);
    return resolved;
}

// Opens the file for writing with an exclusive lock, which stands for "no sharing": it
// fails while any other process holds a lock on the file. A file without any write bit is
// read-only for everybody, root included.
UniqueFd openExclusiveForWriting(const std::string& target, const std::string& path,
                                 struct stat& st) {
    UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        throw EFCreateError(path);
    return fd;
}

void writeInPlace(int fd, std::string_view bytes) {
    // Writing before truncating needs no more room than the old content had when the new
    // one is shorter, as it is in most passes.
    if (!writeAll(fd, bytes, 0) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(fd) != 0)
        throw EWriteError();
}

std::string folderOf(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : target.substr(0, slash);
}

void copyOwnerAndMode(int fd, const struct stat& st) {
    // Only root may hand a file to another owner; a plain user keeps the file as their own.
    (void)!::fchown(fd, st.st_uid, st.st_gid);
    ::fchmod(fd, st.st_mode & 07777);
}

void writeTemporary(Replacement& replacement, const struct stat& st, std::string_view bytes) {
    copyOwnerAndMode(replacement.temporary.get(), st);
    if (!writeAll(replacement.temporary.get(), bytes, 0)) {
        abandonReplacement(replacement);
        throw EWriteError();
    }
}

} // namespace

void saveWholeFile(const std::string& path, std::string_view bytes) {
    const std::string target = resolvedTarget(path);
    struct stat st {};
    UniqueFd file = openExclusiveForWriting(target, path, st);
    // Several hard links share the file's content, and a new file would cut them apart.
    if (st.st_nlink > 1) {
        writeInPlace(file.get(), bytes);
        return;
    }
    Replacement replacement;
    replacement.path = path;
    replacement.target = target;
    const int failure = createTemporaryFile(folderOf(target), replacement);
    // A folder that takes no new files leaves a writable file no other way.
    if (failure == EACCES || failure == EPERM) {
        writeInPlace(file.get(), bytes);
        return;
    }
    if (failure != 0)
        throw EWriteError();
    replacement.lockedFile = std::move(file);
    replacement.device = st.st_dev;
    replacement.inode = st.st_ino;
    writeTemporary(replacement, st, bytes);
    if (SaveBatch* batch = SaveBatch::current())
        batch->add(std::move(replacement), bytes.size());
    else
        completeReplacement(replacement, Flush::EachFile);
}
