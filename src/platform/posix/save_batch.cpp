#include "platform/save_batch.h"

#include "platform/posix/replacement.h"
#include "platform/shared/in_order.h"

#include <set>
#include <unistd.h>

namespace {

// One flush per file system, for all the waiting files on it (a group of unchanged pages
// needs none). Gives whether every flush went well: the file system then reports no write
// error on any of the files.
bool flushFileSystems(const std::vector<Replacement>& waiting) {
    std::set<dev_t> flushed;
    bool allWritten = true;
    for (const Replacement& replacement : waiting)
        if (replacement.temporary.fd && flushed.insert(replacement.page.status.st_dev).second)
            allWritten = ::syncfs(replacement.temporary.fd.get()) == 0 && allWritten;
    return allWritten;
}

} // namespace

void SaveBatch::complete(std::vector<Replacement>& waiting) {
    // Only when the group flush met an error does each file get a flush of its own, to tell
    // which files it was; a flush per file costs a flush of the disk's cache each.
    const Flush flush = flushFileSystems(waiting) ? Flush::Done : Flush::EachFile;
    completeInOrder(
        waiting, onFailure_,
        [flush](Replacement& replacement) {
            completeReplacement(replacement, flush);
            if (replacement.whenInPlace)
                replacement.whenInPlace();
        },
        abandonReplacement);
}
