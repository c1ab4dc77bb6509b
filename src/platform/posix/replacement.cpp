/*
 * Creates, completes and removes the locked temporary files that replace pages by rename. A
 * temporary file is created exclusively under a fresh name and locked at once. lockAsOwnName also
 * checks that the name still leads to the locked file, which is the same test the leftover
 * clean-up makes before unlinking. completeReplacement flushes when asked, confirms the page is
 * unchanged and still under its name, then renames the temporary file over it. Any failure along
 * the way removes the temporary file before throwing.
 */
#include "platform/posix/replacement.h"

#include "base/errors.h"
#include "platform/file_access.h"
#include "platform/shared/leftover_names.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

bool lockAsOwnName(int folder, int fd, const std::string& name) {
    struct stat own {};
    struct stat named {};
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &own) == 0 &&
           ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           own.st_dev == named.st_dev && own.st_ino == named.st_ino;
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
        // When the name no longer leads to the locked file, another name is tried; after 100
        // attempts EEXIST is given.
        if (lockAsOwnName(folder, temporary.fd.get(), temporary.name))
            return 0;
        temporary.fd.reset();
    }
    return EEXIST;
}

void removeTemporaryFile(int folder, TemporaryFile& temporary) {
    if (!temporary.fd)
        return;
    // Removed while still locked, so that no clean-up meets it unlocked under its name.
    ::unlinkat(folder, temporary.name.c_str(), 0);
    temporary.fd.reset();
}

void abandonReplacement(Replacement& replacement) {
    removeTemporaryFile(replacement.page.folder.get(), replacement.temporary);
}

bool isUnchangedSinceRead(const PageFile& page) {
    struct stat now {};
    struct stat named {};
    return ::fstat(page.file.get(), &now) == 0 && page.identity().isUnchanged(identityOf(now)) &&
           ::fstatat(page.folder.get(), page.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           page.identity().isSameFile(identityOf(named));
}

void completeReplacement(Replacement& replacement, Flush flush) {
    PageFile& page = replacement.page;
    // Without a temporary file there is nothing to rename, so only the page's descriptor is
    // released.
    if (!replacement.temporary.fd) {
        page.file.reset();
        return;
    }
    if (flush == Flush::EachFile && ::fdatasync(replacement.temporary.fd.get()) != 0) {
        const int failure = errno;
        abandonReplacement(replacement);
        throw EWriteError(page.path, causeText(failure));
    }
    // This check comes after the flush and just before the rename, so that a change made while
    // flushing is still caught.
    if (!isUnchangedSinceRead(page)) {
        abandonReplacement(replacement);
        throw EFCreateError(page.path, changedMeanwhile);
    }
    if (::renameat(page.folder.get(), replacement.temporary.name.c_str(), page.folder.get(),
                   page.name.c_str()) != 0) {
        const int failure = errno;
        abandonReplacement(replacement);
        throw EFCreateError(page.path, causeText(failure));
    }
    replacement.temporary.fd.reset();
    page.file.reset();
}
