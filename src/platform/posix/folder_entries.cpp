#include "platform/posix/folder_entries.h"

#include <fcntl.h>
#include <unistd.h>

FolderEntries openFolderEntries(const std::string& path) {
    return FolderEntries(::opendir(path.c_str()), ::closedir);
}

FolderEntries openFolderEntries(int folder) {
    // A descriptor of its own, since closing the stream closes it.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FolderEntries(nullptr, ::closedir);
    FolderEntries entries(::fdopendir(fd), ::closedir);
    if (!entries)
        ::close(fd);
    return entries;
}
