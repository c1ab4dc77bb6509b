#include "platform/linux/folder.h"

#include "base/causes.h"
#include "base/errors.h"
#include "platform/folder.h"
#include "platform/folder_path.h"
#include "platform/linux/path_walk.h"
#include "platform/shared/system_types.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool isHidden(std::string_view name) {
    return name.starts_with('.');
}

// The entry's type, links followed; the folder's own record answers without a stat
// for most entries. An entry that cannot be looked at for want of the folder's search
// right is taken for a file, so that its open says why it fails.
bool hasType(int folder, const dirent& entry, mode_t type) {
    if (entry.d_type == DT_REG)
        return type == S_IFREG;
    if (entry.d_type == DT_DIR)
        return type == S_IFDIR;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    if (::fstatat(folder, entry.d_name, &st, 0) == 0)
        return (st.st_mode & S_IFMT) == type;
    return type == S_IFREG && refusedForWantOfSearch(folder, errno);
}

bool isRemoved(int folder) {
    struct stat st {};
    return ::fstat(folder, &st) == 0 && st.st_nlink == 0;
}

template <class Take> void forEachEntryTaken(const Folder& folder, Hidden hidden, Take&& take) {
    const FolderEntries entries = openFolderEntries(folder.fd.get());
    if (!entries) {
        const int error = errno;
        throw EInOutError::fromErrno(error, folderPath(folder));
    }
    const int failure = forEachEntry(entries.get(), [&](const dirent& entry) {
        if (hidden == Hidden::Taken || !isHidden(entry.d_name))
            take(entry);
    });
    if (failure != 0)
        throw EInOutError::fromErrno(failure, folderPath(folder));
    // A folder removed while held still reads, and reads empty: the system keeps no name
    // for it any more, and says so by its link count. Asked after the reading, so that a
    // removal meanwhile is told as well.
    if (isRemoved(folder.fd.get()))
        throw EInOutError::fromErrno(ENOENT, folderPath(folder));
}

// The folder held under its name in parent, or under its path when it has no parent.
OpenFolder held(OpenFolder parent, std::string name, UniqueFd fd) {
    auto folder = std::make_shared<Folder>();
    folder->parent = std::move(parent);
    folder->name = std::move(name);
    folder->takesNoRenames = takesNoRenames(fd.get());
    folder->fd = std::move(fd);
    return folder;
}

EInOutError folderError(const WalkError& error, const std::string& path) {
    if (error.isRefusal())
        return EInOutError::withCode(EInOutError::invalidFilename, path, error.cause());
    return EInOutError::fromErrno(error.failure().value(), path);
}

} // namespace

const char folderSeparator = '/';

OpenFolder heldFolder(std::string path, UniqueFd fd) {
    return held(nullptr, std::move(path), std::move(fd));
}

bool refusedForWantOfSearch(int folder, int error) {
    // Looking up "." needs the folder's search right and nothing else.
    return error == EACCES && !UniqueFd(::openat(folder, ".", O_PATH | O_CLOEXEC)) &&
           errno == EACCES;
}

bool takesNoRenames(int folder) {
    const UniqueFd opened(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    return opened && ::ioctl(opened.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

OpenFolder openFolder(const std::string& path) {
    try {
        Reached reached = walkPath(AT_FDCWD, path);
        if (!S_ISDIR(reached.status.st_mode))
            throw EInOutError::fromErrno(ENOTDIR, path);
        return heldFolder(path, std::move(reached.object));
    } catch (const WalkError& error) {
        throw folderError(error, path);
    }
}

std::string folderPath(const Folder& folder) {
    std::vector<const Folder*> levels;
    for (const Folder* level = &folder; level != nullptr; level = level->parent.get())
        levels.push_back(level);
    std::string path = levels.back()->name;
    for (auto level = std::next(levels.rbegin()); level != levels.rend(); ++level)
        path = joinPath(std::move(path), (*level)->name);
    return path;
}

OpenFolder openSubfolder(const OpenFolder& folder, const std::string& name) {
    // O_DIRECTORY refuses a link (held itself, O_NOFOLLOW) as it refuses a file: neither is
    // a folder of its own to go down into.
    UniqueFd fd(
        ::openat(folder->fd.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const int failure = errno;
    if (!fd && (failure == ENOENT || failure == ENOTDIR))
        return nullptr;
    if (!fd && refusedForWantOfSearch(folder->fd.get(), failure))
        throw EInOutError::withCode(EInOutError::accessDenied, joinPath(folderPath(*folder), name),
                                    cause::folderNotSearchable);
    if (!fd)
        throw EInOutError::fromErrno(failure, joinPath(folderPath(*folder), name));
    return held(folder, name, std::move(fd));
}

std::vector<std::string> listFiles(const Folder& folder, const CopiesOf& copiesOf, Hidden hidden) {
    std::vector<std::string> names;
    forEachEntryTaken(folder, hidden, [&](const dirent& entry) {
        const std::size_t copies = copiesOf(entry.d_name);
        if (copies > 0 && hasType(folder.fd.get(), entry, S_IFREG))
            names.insert(names.end(), copies, entry.d_name);
    });
    sortCaseInsensitive(names);
    return names;
}

std::vector<std::string> listSubfolders(const Folder& folder, Hidden hidden) {
    std::vector<std::string> names;
    forEachEntryTaken(folder, hidden, [&](const dirent& entry) {
        if (hasType(folder.fd.get(), entry, S_IFDIR))
            names.emplace_back(entry.d_name);
    });
    sortCaseInsensitive(names);
    return names;
}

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
        std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        return {nullptr,
                {heldFolder(std::move(folder), std::move(reached.folder)), reached.name, path}};
    } catch (const WalkError& error) {
        throwUnreachablePage(path, error);
    }
}

FolderEntries openFolderEntries(const std::string& path) {
    return FolderEntries(::opendir(path.c_str()), ::closedir);
}

namespace {

// The folder held by the descriptor opened afresh for reading. Its "." is looked up in the
// folder itself, which takes the search right; a folder that may be read but not searched
// is opened through its descriptor's own name in /proc, which takes the read right alone.
int openForReading(int folder) {
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    const int fd = ::openat(folder, ".", flags);
    if (fd >= 0 || errno != EACCES)
        return fd;
    const int reopened = ::open(("/proc/self/fd/" + std::to_string(folder)).c_str(), flags);
    if (reopened < 0)
        errno = EACCES;
    return reopened;
}

} // namespace

FolderEntries openFolderEntries(int folder) {
    // A descriptor of its own, since closing the stream closes it.
    const int fd = openForReading(folder);
    if (fd < 0)
        return FolderEntries(nullptr, ::closedir);
    FolderEntries entries(::fdopendir(fd), ::closedir);
    if (!entries)
        ::close(fd);
    return entries;
}

std::string realPath(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}
