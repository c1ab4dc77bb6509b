#include "platform/linux/folder.h"
#include "platform/linux/replacement.h"
#include "platform/page_save.h"
#include "platform/shared/leftover_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Only the running user's own temporary files are taken for leftovers; root takes those of
// root and of the folder's owner, whose pages it may have saved there.
bool mayRemove(const struct stat& file, const struct stat& folder) {
    const uid_t self = ::geteuid();
    return file.st_uid == self || (self == 0 && file.st_uid == folder.st_uid);
}

// A live save holds the lock of its temporary file from before it uses it until its
// rename, so one that can be locked here belongs to nobody any more.
void removeIfLeftOver(int folder, const struct stat& folderStatus, const std::string& name) {
    const UniqueFd fd(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && mayRemove(st, folderStatus) &&
        lockAsOwnName(folder, fd.get(), name))
        ::unlinkat(folder, name.c_str(), 0);
}

std::vector<std::string> temporaryFiles(int folder) {
    std::vector<std::string> names;
    if (const FolderEntries entries = openFolderEntries(folder))
        forEachEntry(entries.get(), [&](const dirent& entry) {
            if (isTemporaryFileName(entry.d_name))
                names.emplace_back(entry.d_name);
        });
    return names;
}

} // namespace

void cleanUpAfterKilledRuns(const Folder& folder) {
    struct stat folderStatus {};
    if (::fstat(folder.fd.get(), &folderStatus) != 0)
        return;
    for (const std::string& name : temporaryFiles(folder.fd.get()))
        removeIfLeftOver(folder.fd.get(), folderStatus, name);
}
