#include "platform/file_access.h"
#include "platform/folder_listing.h"
#include "platform/unique_fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> temporaryFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir.get()))
        if (isTemporaryFileName(entry->d_name))
            names.emplace_back(entry->d_name);
    return names;
}

} // namespace

// A live save holds an exclusive lock on its temporary file, so one that can be locked
// here belongs to nobody any more.
void removeStaleTemporaryFiles(const std::string& folder) {
    for (const std::string& name : temporaryFilesIn(folder)) {
        const std::string path = joinPath(folder, name);
        const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat st {};
        if (fd && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
    }
}
