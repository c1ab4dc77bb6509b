#include "platform/folder_path.h"

#include "base/errors.h"
#include "platform/linux/folder.h"
#include "platform/shared/folder_chain.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

std::string workingFolder() {
    const std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), std::free);
    if (!path)
        throw EInOutError::fromErrno(errno);
    return path.get();
}

OpenFolder enterFolder(const std::string& folder) {
    const OpenFolder opened = openFolder(folder);
    // Entering needs the search right, as changing into the folder would.
    if (::faccessat(opened->fd.get(), ".", X_OK, AT_EACCESS) != 0)
        throw EInOutError::fromErrno(errno);
    // The path of the folder held, not of the name given: links and ".." are resolved.
    const std::string full = realPath("/proc/self/fd/" + std::to_string(opened->fd.get()));
    if (full.empty())
        throw EInOutError::fromErrno(errno);
    return heldFolder(full, UniqueFd(::fcntl(opened->fd.get(), F_DUPFD_CLOEXEC, 0)));
}

std::size_t folderRootLength(std::string_view) {
    return 1;
}
