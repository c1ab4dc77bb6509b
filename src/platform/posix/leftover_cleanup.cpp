#include "platform/file_access.h"
#include "platform/posix/journal.h"
#include "platform/posix/leftovers.h"
#include "platform/posix/page_file.h"
#include "platform/posix/replacement.h"
#include "platform/posix/unique_fd.h"
#include "platform/shared/left_over_write.h"
#include "platform/shared/leftover_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

void cleanUpAfterKilledRuns(const std::string& folder) {
    const UniqueFd fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat folderStatus {};
    if (!fd || ::fstat(fd.get(), &folderStatus) != 0)
        return;
    const Leftovers leftovers = listLeftovers(fd.get());
    for (const std::string& journal : leftovers.journals)
        if (const std::string page = pageOfLeftOverJournal(fd.get(), journal); !page.empty())
            completeLeftOverWrite(folder, page);
    for (const std::string& temporary : leftovers.temporaries)
        removeIfLeftOver(fd.get(), folderStatus, temporary);
}
