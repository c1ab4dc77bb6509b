#include "base/errors.h"
#include "platform/page_save.h"
#include "platform/posix/in_place_save.h"
#include "platform/posix/replacement.h"
#include "platform/posix/write_all.h"
#include "platform/save_batch.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Whether the running user may write the page, asked of the system as an open for writing
// would (owner, group, ACL, a read-only mount, an immutable file). A page without any write
// bit is read-only for everybody, root included.
void checkWritable(const PageFile& page) {
    if ((page.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        throw EFCreateError(page.path, "it is read-only");
    if (::faccessat(page.folder.get(), page.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) !=
        0)
        throw EFCreateError(page.path, causeText(errno));
}

UniqueFd openForWriting(const PageFile& page) {
    UniqueFd writer(::openat(page.folder.get(), page.name.c_str(),
                             O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!writer || ::fstat(writer.get(), &st) != 0)
        throw EFCreateError(page.path, causeText(errno));
    if (!page.identity().isSameFile(identityOf(st)))
        throw EFCreateError(page.path, changedMeanwhile);
    return writer;
}

// The exclusive lock stands for "no sharing": it cannot be had while another process holds
// any lock on the page.
void lockExclusively(PageFile& page) {
    if (::flock(page.file.get(), LOCK_EX | LOCK_NB) != 0)
        throw EFCreateError(page.path, "another program has it open");
}

bool hasExtendedAttributes(int fd) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    return size != 0 && !(size < 0 && (errno == ENOTSUP || errno == ENOSYS));
}

// An ACL is an extended attribute too (system.posix_acl_access): when neither the page nor
// the new file (by a default ACL of the folder) has any, the permission bits are all.
bool copyAttributesAndAcl(const PageFile& page, int temporary) {
    if (!hasExtendedAttributes(page.file.get()) && !hasExtendedAttributes(temporary))
        return true;
    return attr_copy_fd(page.path.c_str(), page.file.get(), "", temporary, nullptr, nullptr) == 0 &&
           perm_copy_fd(page.path.c_str(), page.file.get(), "", temporary, nullptr) == 0;
}

// Gives the new file everything of the page's but its content, as cp -p does. Only root may
// give a file to another owner, and a plain user only to a group of their own.
bool copyMetadata(const PageFile& page, int temporary) {
    const struct stat& st = page.status;
    return ::fchown(temporary, st.st_uid, st.st_gid) == 0 &&
           copyAttributesAndAcl(page, temporary) && ::fchmod(temporary, st.st_mode & 07777) == 0;
}

// Writes the new content to a temporary file. Gives false when the page must be written in
// place instead: its folder takes no new files, or its metadata cannot all be kept.
bool writeReplacement(Replacement& replacement, std::string_view bytes) {
    const PageFile& page = replacement.page;
    const int failure = createTemporaryFile(page.folder.get(), replacement.temporary);
    if (failure == EACCES || failure == EPERM)
        return false;
    if (failure != 0)
        throw EWriteError(page.path, causeText(failure));
    if (!writeAll(replacement.temporary.fd.get(), bytes, 0)) {
        const int writeFailure = errno;
        abandonReplacement(replacement);
        throw EWriteError(page.path, causeText(writeFailure));
    }
    if (copyMetadata(page, replacement.temporary.fd.get()))
        return true;
    abandonReplacement(replacement);
    return false;
}

} // namespace

void savePage(OpenPage page, std::string_view bytes, SaveBatch& saves,
              std::function<void()> whenInPlace) {
    checkWritable(*page);
    lockExclusively(*page);
    Replacement replacement{std::move(*page), {}, std::move(whenInPlace)};
    // Several hard links share the page's content, and a new file would cut them apart.
    if (replacement.page.status.st_nlink == 1 && writeReplacement(replacement, bytes)) {
        saves.add(std::move(replacement), bytes.size());
        return;
    }
    saves.commit();
    const UniqueFd writer = openForWriting(replacement.page);
    writeInPlace(replacement.page, writer.get(), bytes);
    if (replacement.whenInPlace)
        replacement.whenInPlace();
}

void keepPage(OpenPage page, SaveBatch& saves, std::function<void()> whenInPlace) {
    checkWritable(*page);
    lockExclusively(*page);
    saves.add(Replacement{std::move(*page), {}, std::move(whenInPlace)}, 0);
}
