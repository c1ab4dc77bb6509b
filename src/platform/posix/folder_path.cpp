/*
 * Gives the working folder, checks and resolves a folder to enter, and splits a resolved absolute
 * folder into its levels from the root down.
 */
#include "platform/folder_path.h"

#include "base/errors.h"
#include "platform/posix/real_path.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

std::string workingFolder() {
    // A null buffer with size 0 has getcwd allocate one as large as needed, freed here by
    // std::free.
    const std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), std::free);
    if (!path)
        throw EInOutError::fromErrno(errno);
    return path.get();
}

std::string enterFolder(const std::string& folder) {
    const std::string resolved = realPath(folder);
    // An empty result is taken as failure, reported with errno.
    if (resolved.empty())
        throw EInOutError::fromErrno(errno);
    struct stat st {};
    if (::stat(resolved.c_str(), &st) != 0)
        throw EInOutError::fromErrno(errno);
    if (!S_ISDIR(st.st_mode))
        throw EInOutError::fromErrno(ENOTDIR);
    // Entering needs the search right, as changing into the folder would.
    if (::access(resolved.c_str(), X_OK) != 0)
        throw EInOutError::fromErrno(errno);
    return resolved;
}

std::vector<FolderLevel> folderChain(const std::string& folder) {
    // The root is the first level, so the walk starts past its slash: "/usr/lib" gives ("/","/"),
    // ("/usr","usr"), ("/usr/lib","lib"); a trailing slash ends the loop without an empty level.
    std::vector<FolderLevel> chain{{"/", "/"}};
    std::size_t start = 1;
    while (start < folder.size()) {
        std::size_t end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        chain.push_back({folder.substr(0, end), folder.substr(start, end - start)});
        start = end + 1;
    }
    return chain;
}
