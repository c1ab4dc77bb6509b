#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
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
    return slash == 0 ? "/" : target.substr(0, slash);
}

constexpr std::string_view temporaryPrefix = ".brisklet-";
constexpr std::string_view temporarySuffix = ".tmp";
constexpr std::size_t temporaryRandomLength = 10;
constexpr std::string_view temporaryLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string temporaryName() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::string name(temporaryPrefix);
    for (std::size_t i = 0; i < temporaryRandomLength; ++i)
        name += temporaryLetters[generator() % temporaryLetters.size()];
    return name += temporarySuffix;
}

struct TemporaryFile {
    std::string path;
    UniqueFd fd;
};

// A hidden file beside the target, locked while it is written so that a later clean-up
// can tell a live one from one left by a killed run. Gives 0 or the errno of the failure.
int createTemporaryFile(const std::string& folder, TemporaryFile& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary.path = folder + "/" + temporaryName();
        temporary.fd.reset(
            ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (temporary.fd) {
            ::flock(temporary.fd.get(), LOCK_EX | LOCK_NB);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

void copyOwnerAndMode(int fd, const struct stat& st) {
    // Only root may hand a file to another owner; a plain user keeps the file as their own.
    (void)!::fchown(fd, st.st_uid, st.st_gid);
    ::fchmod(fd, st.st_mode & 07777);
}

void replaceThroughTemporary(TemporaryFile& temporary, const std::string& target,
                             const std::string& path, const struct stat& st,
                             std::string_view bytes) {
    copyOwnerAndMode(temporary.fd.get(), st);
    const bool written = writeAll(temporary.fd.get(), bytes, 0) &&
                         ::fsync(temporary.fd.get()) == 0 && temporary.fd.close();
    if (!written) {
        ::unlink(temporary.path.c_str());
        throw EWriteError();
    }
    if (::rename(temporary.path.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.path.c_str());
        throw EFCreateError(path);
    }
}

} // namespace

bool isTemporaryFileName(std::string_view name) {
    if (name.size() != temporaryPrefix.size() + temporaryRandomLength + temporarySuffix.size() ||
        !name.starts_with(temporaryPrefix) || !name.ends_with(temporarySuffix))
        return false;
    const std::string_view random = name.substr(temporaryPrefix.size(), temporaryRandomLength);
    return random.find_first_not_of(temporaryLetters) == std::string_view::npos;
}

void saveWholeFile(const std::string& path, std::string_view bytes) {
    const std::string target = resolvedTarget(path);
    struct stat st {};
    const UniqueFd fd = openExclusiveForWriting(target, path, st);
    // Several hard links share the file's content, and a new file would cut them apart.
    if (st.st_nlink > 1) {
        writeInPlace(fd.get(), bytes);
        return;
    }
    TemporaryFile temporary;
    const int failure = createTemporaryFile(folderOf(target), temporary);
    // A folder that takes no new files leaves a writable file no other way.
    if (failure == EACCES || failure == EPERM) {
        writeInPlace(fd.get(), bytes);
        return;
    }
    if (failure != 0)
        throw EWriteError();
    replaceThroughTemporary(temporary, target, path, st, bytes);
}
