#include "platform/shared/save_steps.h"

#include "base/causes.h"
#include "base/errors.h"
#include "platform/linux/file_io.h"
#include "platform/linux/journal.h"
#include "platform/linux/page_file.h"
#include "platform/linux/replacement.h"
#include "platform/shared/leftover_names.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <set>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

bool hasExtendedAttributes(int fd) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    return size != 0 && !(size < 0 && (errno == ENOTSUP || errno == ENOSYS));
}

// Every attribute of the user's goes with the content, those /etc/xattr.conf leaves behind
// (desktop search's index data) too: they are the page's. The other namespaces go as cp -p
// takes them, the ACLs excepted, which perm_copy_fd gives.
int isCopiedAttribute(const char* name, struct error_context* context) {
    const std::string_view attribute(name);
    // The mark of a write in place stays with the file it was written on.
    if (attribute == writeMarkerName)
        return 0;
    if (attribute.starts_with("user."))
        return 1;
    return attr_copy_check_permissions(name, context);
}

// An ACL is an extended attribute too (system.posix_acl_access): when neither the page nor
// the new file (by a default ACL of the folder) has any, the permission bits are all.
bool copyAttributesAndAcl(const PageFile& page, int temporary) {
    if (!hasExtendedAttributes(page.file.get()) && !hasExtendedAttributes(temporary))
        return true;
    return attr_copy_fd(page.path.c_str(), page.file.get(), "", temporary, isCopiedAttribute,
                        nullptr) == 0 &&
           perm_copy_fd(page.path.c_str(), page.file.get(), "", temporary, nullptr) == 0;
}

// Gives the new file everything of the page's but its content, as cp -p does. Only root may
// give a file to another owner, and a plain user only to a group of their own.
bool copyMetadata(const PageFile& page, int temporary) {
    const struct stat& st = page.status;
    return ::fchown(temporary, st.st_uid, st.st_gid) == 0 &&
           copyAttributesAndAcl(page, temporary) && ::fchmod(temporary, st.st_mode & 07777) == 0;
}

void removeTemporaryFile(int folder, TemporaryFile& temporary) {
    if (!temporary.fd)
        return;
    // Removed while still locked, so that no clean-up meets it unlocked under its name.
    ::unlinkat(folder, temporary.name.c_str(), 0);
    temporary.fd.reset();
}

// Flushes the file system that holds the page, through its folder, or through the page
// where the user may not read the folder (it lets them write and search it only).
SystemResult flushFileSystemOf(const PageFile& page) {
    UniqueFd opened(::openat(page.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened && errno == EACCES)
        opened.reset(::openat(page.folder.get(), page.name.c_str(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return opened && ::syncfs(opened.get()) == 0 ? SystemResult() : lastSystemError();
}

SystemResult resultOf(bool done) {
    return done ? SystemResult() : lastSystemError();
}

} // namespace

// Whether the running user may write the page, asked of the system as an open for writing
// would (owner, group, ACL, a read-only mount, an immutable file). A page without any write
// bit is read-only for everybody, root included.
SystemResult checkWritable(const PageFile& page) {
    if ((page.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return PlatformOutcome::readOnly;
    return resultOf(::faccessat(page.folder.get(), page.name.c_str(), W_OK,
                                AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0);
}

SystemResult refuseForeignHardLink(const PageFile& page) {
    if (page.status.st_nlink <= 1)
        return {};
    struct stat folder {};
    if (::fstat(page.folder.get(), &folder) != 0)
        return lastSystemError();
    if (folder.st_uid != page.status.st_uid && folder.st_uid != ::geteuid())
        return PlatformOutcome::foreignHardLink;
    return {};
}

// The exclusive lock stands for "no sharing": it cannot be had while another process holds
// any lock on the page.
SystemResult holdExclusively(PageFile& page) {
    if (::flock(page.file.get(), LOCK_EX | LOCK_NB) != 0)
        return PlatformOutcome::heldOpen;
    return {};
}

bool mayBeReplaced(const PageFile& page) {
    return page.status.st_nlink == 1 && !page.folderTakesNoRenames;
}

SystemResult writeReplacement(Replacement& replacement, std::string_view bytes) {
    const PageFile& page = replacement.page;
    if (const SystemResult failure = createTemporaryFile(page.folder.get(), replacement.temporary))
        return failure == std::errc::permission_denied ||
                       failure == std::errc::operation_not_permitted ||
                       failure == std::errc::read_only_file_system
                   ? PlatformOutcome::writeInPlace
                   : failure;
    // Before the bytes: nocow takes only on a file without data.
    if (!copyInodeFlags(page.file.get(), replacement.temporary.fd.get())) {
        abandonReplacement(replacement);
        return PlatformOutcome::writeInPlace;
    }
    if (const SystemResult failure = writeAll(replacement.temporary.fd.get(), bytes, 0)) {
        abandonReplacement(replacement);
        return failure;
    }
    if (copyMetadata(page, replacement.temporary.fd.get()))
        return {};
    abandonReplacement(replacement);
    return PlatformOutcome::writeInPlace;
}

// The check by name comes last: a rename over the page is told by its name leading to
// another file, which no timestamp, however coarse, can hide.
bool isUnchangedSinceRead(const PageFile& page) {
    struct stat now {};
    struct stat named {};
    return ::fstat(page.file.get(), &now) == 0 && page.identity().isUnchanged(identityOf(now)) &&
           holdsWhatWasRead(page) &&
           ::fstatat(page.folder.get(), page.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           page.identity().isSameFile(identityOf(named));
}

SystemResult openForWriting(PageFile& page, PageWriter& writer) {
    writer.fd.reset(::openat(page.folder.get(), page.name.c_str(),
                             O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!writer.fd || ::fstat(writer.fd.get(), &st) != 0)
        return lastSystemError();
    if (!page.identity().isSameFile(identityOf(st)))
        return PlatformOutcome::changedMeanwhile;
    return {};
}

// A file system that cannot reserve room is written all the same; a write that then fails
// is undone.
SystemResult reserveRoom(PageWriter& writer, std::size_t newSize, std::size_t oldSize) {
    if (newSize <= oldSize ||
        ::fallocate(writer.fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newSize)) == 0 ||
        errno == EOPNOTSUPP || errno == ENOSYS)
        return {};
    return lastSystemError();
}

SystemResult overwrite(PageWriter& writer, std::string_view bytes) {
    return overwriteWhole(writer.fd.get(), bytes);
}

SystemResult afterWriteInPlace(PageFile& page, PageWriter writer) {
    writer.fd.reset();
    if (const SystemResult failure = takeStatusAfresh(page))
        return failure;
    ::flock(page.file.get(), LOCK_SH | LOCK_NB);
    return {};
}

// One flush per file system, for all the waiting files on it (a group of unchanged pages
// needs none), which commits every rename made on it before as well. Only when that flush
// meets an error does each file get a flush of its own, to tell which files it was: a flush
// per file costs a flush of the disk's cache each. The renames on a file system that no
// waiting file is on get a flush of it of their own.
GroupFlush flushTogether(const std::vector<Replacement>& waiting,
                         const std::vector<const Replacement*>& renamed) {
    std::map<dev_t, SystemResult> flushed; // each file system's
    GroupFlush result;
    for (const Replacement& replacement : waiting) {
        if (!replacement.temporary.fd)
            continue;
        const auto [fileSystem, first] = flushed.try_emplace(replacement.page.status.st_dev);
        if (first && ::syncfs(replacement.temporary.fd.get()) != 0) {
            fileSystem->second = lastSystemError();
            result.files = Flush::EachFile;
        }
    }
    for (const Replacement* replacement : renamed) {
        const auto [fileSystem, first] = flushed.try_emplace(replacement->page.status.st_dev);
        if (first)
            fileSystem->second = flushFileSystemOf(replacement->page);
        result.renames.push_back(fileSystem->second);
    }
    return result;
}

void abandonReplacement(Replacement& replacement) {
    removeTemporaryFile(replacement.page.folder.get(), replacement.temporary);
}

SystemResult flushTemporaryFile(Replacement& replacement) {
    return resultOf(::fdatasync(replacement.temporary.fd.get()) == 0);
}

SystemResult putInPlace(Replacement& replacement) {
    PageFile& page = replacement.page;
    if (::renameat(page.folder.get(), replacement.temporary.name.c_str(), page.folder.get(),
                   page.name.c_str()) != 0)
        return lastSystemError();
    replacement.temporary.fd.reset();
    page.file.reset();
    return {};
}

void letGo(PageFile& page) {
    page.file.reset();
}
