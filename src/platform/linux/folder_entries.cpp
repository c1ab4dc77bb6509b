#include "platform/linux/folder_entries.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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
