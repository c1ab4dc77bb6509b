/*
 * Opens and lists folders through descriptors held once, so later lookups are relative to the
 * folder reached rather than to its path walked again. walkPath reaches a path, and heldFolder
 * wraps the descriptor in a shared Folder, noting whether the folder is append-only or immutable.
 * Listings read a stream of their own over the held folder, skip dot names, test each entry's type
 * and sort the names case-insensitively. Walk failures become EInOutError, except for a run
 * target, whose failures go to throwUnreachablePage.
 */
#include "platform/folder.h"

#include "base/causes.h"
#include "base/errors.h"
#include "platform/file_mask.h"
#include "platform/folder_path.h"
#include "platform/posix/folder_entries.h"
#include "platform/posix/folder_handle.h"
#include "platform/posix/path_walk.h"
#include "platform/shared/unreachable_page.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace {

// A leading dot counts as hidden, so "." and ".." are skipped along with dot files.
bool isHidden(std::string_view name) {
    return name.starts_with('.');
}

// The entry's type, links followed; the folder's own record answers without a stat
// for most entries.
bool hasType(int folder, const dirent& entry, mode_t type) {
    // Regular files and folders are answered from d_type alone, with no stat.
    if (entry.d_type == DT_REG)
        return type == S_IFREG;
    if (entry.d_type == DT_DIR)
        return type == S_IFDIR;
    // Other known types (fifo, socket, device) never match; only a link or a file system that
    // gives no type costs an fstatat, which follows links since its flags are 0, so a dangling
    // link is neither file nor folder.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return ::fstatat(folder, entry.d_name, &st, 0) == 0 && (st.st_mode & S_IFMT) == type;
}

// The stream has a descriptor of its own, so listing leaves folder.fd open and unmoved; failing to
// open or to read throws under the folder's path.
template <class Take> void forEachVisibleEntry(const Folder& folder, Take&& take) {
    const FolderEntries entries = openFolderEntries(folder.fd.get());
    if (!entries)
        throw EInOutError::fromErrno(errno, folder.path);
    const int failure = forEachEntry(entries.get(), [&](const dirent& entry) {
        if (!isHidden(entry.d_name))
            take(entry);
    });
    if (failure != 0)
        throw EInOutError::fromErrno(failure, folder.path);
}

// A walk refusal (a reason without an errno) becomes code 3 with that refusal; anything else keeps
// the walk's errno.
EInOutError folderError(const WalkError& error, const std::string& path) {
    if (error.refusal() != nullptr)
        return EInOutError::withCode(3, path, error.refusal());
    return EInOutError::fromErrno(error.error(), path);
}

} // namespace

const char folderSeparator = '/';

OpenFolder heldFolder(std::string path, UniqueFd fd) {
    auto folder = std::make_shared<Folder>();
    folder->path = std::move(path);
    // The flags are read before fd is moved into the folder, while the local fd still holds it.
    folder->takesNoRenames = takesNoRenames(fd.get());
    folder->fd = std::move(fd);
    return folder;
}

bool takesNoRenames(int folder) {
    // The held descriptor may be O_PATH, which takes no ioctl, so "." is opened for reading beside
    // it; a failed open or ioctl answers false.
    const UniqueFd opened(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    return opened && ::ioctl(opened.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

OpenFolder openFolder(const std::string& path) {
    try {
        // The walk starts from the working directory, so a relative path is taken from there.
        Reached reached = walkPath(AT_FDCWD, path);
        if (!S_ISDIR(reached.status.st_mode))
            throw EInOutError::fromErrno(ENOTDIR, path);
        return heldFolder(path, std::move(reached.object));
    } catch (const WalkError& error) {
        throw folderError(error, path);
    }
}

const std::string& folderPath(const Folder& folder) {
    return folder.path;
}

OpenFolder openSubfolder(const Folder& folder, const std::string& name) {
    const std::string path = joinPath(folder.path, name);
    // O_DIRECTORY refuses a link (held itself, O_NOFOLLOW) as it refuses a file: neither is
    // a folder of its own to go down into.
    UniqueFd fd(
        ::openat(folder.fd.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A missing name, or one that is no folder, gives nullptr rather than an error; any other
    // failure throws.
    if (!fd && (errno == ENOENT || errno == ENOTDIR))
        return nullptr;
    if (!fd)
        throw EInOutError::fromErrno(errno, path);
    return heldFolder(path, std::move(fd));
}

std::vector<std::string> listMatchingFiles(const Folder& folder, std::string_view mask) {
    const Mask pieces(mask);
    std::vector<std::string> names;
    forEachVisibleEntry(folder, [&](const dirent& entry) {
        // A count above 1 puts the name in that many times: a count of 2 lists it twice.
        const std::size_t matches = pieces.matchCount(entry.d_name);
        // The type test comes after the mask, so only matching names can cost a stat.
        if (matches > 0 && hasType(folder.fd.get(), entry, S_IFREG))
            names.insert(names.end(), matches, entry.d_name);
    });
    sortCaseInsensitive(names);
    return names;
}

std::vector<std::string> listSubfolders(const Folder& folder) {
    std::vector<std::string> names;
    forEachVisibleEntry(folder, [&](const dirent& entry) {
        if (hasType(folder.fd.get(), entry, S_IFDIR))
            names.emplace_back(entry.d_name);
    });
    sortCaseInsensitive(names);
    return names;
}

// A folder gives a held folder and an empty page target; a regular file gives no folder but its
// containing folder as the walk reached it, its name there and the full path; anything else
// throws.
RunTarget openRunTarget(const std::string& path) {
    try {
        Reached reached = walkPath(AT_FDCWD, path);
        if (S_ISDIR(reached.status.st_mode))
            return {heldFolder(path, std::move(reached.object)), {}};
        if (!S_ISREG(reached.status.st_mode))
            throw EFOpenError(path, cause::notARegularFile);
        // The page is opened from the folder the walk reached it in (a link's target's), the
        // links on the way checked once.
        const std::size_t slash = path.find_last_of('/');
        // The folder keeps its trailing slash: "docs/a.txt" gives "docs/", a bare "a.txt" gives
        // ".".
        std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        return {nullptr,
                {heldFolder(std::move(folder), std::move(reached.folder)), reached.name, path}};
    } catch (const WalkError& error) {
        throwUnreachablePage(path, error.refusal(), error.cause());
    }
}
