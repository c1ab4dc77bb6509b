/*
 * Lists folders by path string: each listing opens the folder by path, skips dot names, tests
 * entry types by stat on the joined path where the folder record gives none, and sorts the names
 * case-insensitively. isFolder follows links while isRealFolder does not.
 */
#include "platform/folder_listing.h"

#include "base/errors.h"
#include "platform/file_mask.h"
#include "platform/posix/folder_entries.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

// A leading dot counts as hidden, so "." and ".." are skipped too.
bool isHidden(std::string_view name) {
    return name.starts_with('.');
}

// The entry's type, links followed; the folder's own record answers without a stat
// for most entries.
bool hasType(const std::string& folder, const dirent& entry, mode_t type) {
    if (entry.d_type == DT_REG)
        return type == S_IFREG;
    if (entry.d_type == DT_DIR)
        return type == S_IFDIR;
    // Fifos, sockets and devices never match; a link or an untyped entry is stat'ed through the
    // joined path, which follows links, so a dangling link is neither.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return ::stat(joinPath(folder, entry.d_name).c_str(), &st) == 0 &&
           (st.st_mode & S_IFMT) == type;
}

// Open and read failures throw EInOutError under the folder's path.
template <class Take> void forEachVisibleEntry(const std::string& folder, Take&& take) {
    const FolderEntries entries = openFolderEntries(folder);
    if (!entries)
        throw EInOutError::fromErrno(errno, folder);
    const int failure = forEachEntry(entries.get(), [&](const dirent& entry) {
        if (!isHidden(entry.d_name))
            take(entry);
    });
    if (failure != 0)
        throw EInOutError::fromErrno(failure, folder);
}

} // namespace

// A link to a folder counts as a folder; any stat failure answers false.
bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRealFolder(const std::string& path) {
    struct stat st {};
    // lstat does not follow a link, so a link to a folder answers false.
    if (::lstat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Only a path too long throws; a missing or unreadable path answers false.
    if (errno == ENAMETOOLONG)
        throw EInOutError::fromErrno(errno, path);
    return false;
}

const char folderSeparator = '/';

std::vector<std::string> listMatchingFiles(const std::string& folder, std::string_view mask) {
    const Mask pieces(mask);
    std::vector<std::string> names;
    forEachVisibleEntry(folder, [&](const dirent& entry) {
        const std::size_t matches = pieces.matchCount(entry.d_name);
        // A count above 1 puts the name in that many times.
        if (matches > 0 && hasType(folder, entry, S_IFREG))
            names.insert(names.end(), matches, entry.d_name);
    });
    sortCaseInsensitive(names);
    return names;
}

std::vector<std::string> listSubfolders(const std::string& folder) {
    std::vector<std::string> names;
    forEachVisibleEntry(folder, [&](const dirent& entry) {
        if (hasType(folder, entry, S_IFDIR))
            names.emplace_back(entry.d_name);
    });
    sortCaseInsensitive(names);
    return names;
}
