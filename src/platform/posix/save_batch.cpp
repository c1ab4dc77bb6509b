#include "platform/save_batch.h"

#include "platform/posix/journal.h"
#include "platform/posix/replacement.h"
#include "platform/shared/in_order.h"

#include <algorithm>
#include <set>
#include <unistd.h>

namespace {

// Bounds on what waits: every waiting page holds three descriptors, and the bytes wait as
// dirty pages of the file system's cache.
constexpr std::size_t maxWaitingFiles = 128;
constexpr std::size_t maxWaitingBytes = std::size_t(128) << 20;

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

SaveBatch::SaveBatch(FailureHandler onFailure)
    : onFailure_(std::move(onFailure)),
      stateFolderJournals_(std::make_unique<StateFolderJournals>()) {}

SaveBatch::~SaveBatch() {
    for (Replacement& replacement : waiting_)
        abandonReplacement(replacement);
}

void SaveBatch::add(Replacement replacement, std::size_t bytes) {
    waiting_.push_back(std::move(replacement));
    waitingBytes_ += bytes;
    if (waiting_.size() >= maxWaitingFiles || waitingBytes_ >= maxWaitingBytes)
        commit();
}

bool SaveBatch::isWaiting(const FileIdentity& file) const {
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Replacement& replacement) {
        return file.isSameFile(replacement.page.identity());
    });
}

void SaveBatch::commit() {
    std::vector<Replacement> waiting = std::move(waiting_);
    waiting_.clear();
    waitingBytes_ = 0;
    complete(waiting);
}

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
