#include "platform/posix/page_file.h"

#include "base/errors.h"
#include "platform/posix/read_to_end.h"
#include "platform/save_batch.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

// As many links as the system itself follows in one path.
constexpr int maxLinks = 40;

struct FolderAndName {
    std::string folder;
    std::string name;
};

FolderAndName splitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A relative folder is taken from at (the folder of the link that names it).
UniqueFd openFolder(int at, const std::string& folder, const std::string& path) {
    UniqueFd fd(::openat(at, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        throw EFOpenError(path, causeText(errno));
    return fd;
}

std::string linkTarget(int link, const std::string& path) {
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(link, "", target, sizeof target);
    if (length < 0 || static_cast<std::size_t>(length) == sizeof target)
        throw EFOpenError(path, causeText(length < 0 ? errno : ENAMETOOLONG));
    return std::string(target, static_cast<std::size_t>(length));
}

// Opens the name in the page's folder for reading; gives false when the name is a link.
// Only a regular file is a page.
bool openRegularFile(PageFile& page) {
    page.file.reset(::openat(page.folder.get(), page.name.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!page.file && errno == ELOOP)
        return false;
    if (!page.file || ::fstat(page.file.get(), &page.status) != 0)
        throw EFOpenError(page.path, causeText(errno));
    if (!S_ISREG(page.status.st_mode))
        throw EFOpenError(page.path);
    return true;
}

// The target of the link that the name is, and the link's owner, read through one handle
// of the link itself, so that both belong to the same link.
uid_t readLink(PageFile& page, std::string& target) {
    const UniqueFd handle(
        ::openat(page.folder.get(), page.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!handle || ::fstat(handle.get(), &st) != 0)
        throw EFOpenError(page.path, causeText(errno));
    if (!S_ISLNK(st.st_mode))
        throw EFOpenError(page.path, changedMeanwhile);
    target = linkTarget(handle.get(), page.path);
    return st.st_uid;
}

// What a link leads to is looked at before it is opened: a device that another user's link
// leads to is never opened, since opening one alone may act on it.
void checkLinkTarget(const PageFile& page) {
    struct stat st {};
    if (::fstatat(page.folder.get(), page.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        throw EFOpenError(page.path, causeText(errno));
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        throw EFOpenError(page.path);
}

// Walks the page's chain of links one link at a time; gives the owners of the links.
std::vector<uid_t> findFile(PageFile& page) {
    FolderAndName place = splitPath(page.path);
    page.folder = openFolder(AT_FDCWD, place.folder, page.path);
    page.name = place.name;
    std::vector<uid_t> linkOwners;
    while (!openRegularFile(page)) {
        if (linkOwners.size() == maxLinks)
            throw EFOpenError(page.path, causeText(ELOOP));
        std::string target;
        linkOwners.push_back(readLink(page, target));
        place = splitPath(target);
        page.folder = openFolder(page.folder.get(), place.folder, page.path);
        page.name = place.name;
        checkLinkTarget(page);
    }
    return linkOwners;
}

} // namespace

OpenPage openPage(const std::string& path, SaveBatch* saves) {
    OpenPage opened(new PageFile);
    PageFile& page = *opened;
    page.path = path;
    for (const uid_t linkOwner : findFile(page))
        if (linkOwner != page.status.st_uid)
            throw EFCreateError(path, "a link leads to a file of another owner");
    if (saves != nullptr && saves->isWaiting(page.identity())) {
        page.file.reset();
        saves->commit();
        return openPage(path, saves);
    }
    if (::flock(page.file.get(), LOCK_SH | LOCK_NB) != 0)
        throw EFOpenError(path, "another program is writing it");
    return opened;
}

// A page that another program writes while it is read (an append, too) cannot be taken as a
// whole: the status after the read must be the one before it, and its size what was read.
std::string readPage(PageFile& page) {
    const FileIdentity opened = page.identity();
    std::string bytes = readExpected(page.file.get(), static_cast<std::size_t>(page.status.st_size),
                                     page.path, NulBytes::Refused);
    if (::fstat(page.file.get(), &page.status) != 0)
        throw EReadError(page.path, causeText(errno));
    if (!opened.isUnchanged(page.identity()) ||
        bytes.size() != static_cast<std::size_t>(page.status.st_size))
        throw EFCreateError(page.path, changedMeanwhile);
    return bytes;
}

std::string rereadPage(const PageFile& page) {
    if (::lseek(page.file.get(), 0, SEEK_SET) != 0)
        throw EReadError(page.path, causeText(errno));
    return readExpected(page.file.get(), static_cast<std::size_t>(page.status.st_size), page.path,
                        NulBytes::Kept);
}
