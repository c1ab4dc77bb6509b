#include "platform/save_batch.h"

#include "platform/replacement.h"

#include <algorithm>
#include <exception>
#include <set>
#include <unistd.h>

namespace {

thread_local SaveBatch* openBatch = nullptr;

// Bounds on what waits: every waiting file holds two descriptors, and the bytes wait as
// dirty pages of the file system's cache.
constexpr std::size_t maxWaitingFiles = 128;
constexpr std::size_t maxWaitingBytes = std::size_t(128) << 20;

// One flush per file system, for all the waiting files on it. Gives whether every flush
// went well: the file system then reports no write error on any of the files.
bool flushFileSystems(const std::vector<Replacement>& waiting) {
    std::set<dev_t> flushed;
    bool allWritten = true;
    for (const Replacement& replacement : waiting)
        if (flushed.insert(replacement.device).second)
            allWritten = ::syncfs(replacement.temporary.get()) == 0 && allWritten;
    return allWritten;
}

} // namespace

SaveBatch::SaveBatch() : outer_(openBatch) {
    openBatch = this;
}

SaveBatch::~SaveBatch() {
    openBatch = outer_;
}

SaveBatch* SaveBatch::current() {
    return openBatch;
}

void SaveBatch::add(Replacement replacement, std::size_t bytes) {
    waiting_.push_back(std::move(replacement));
    waitingBytes_ += bytes;
    if (waiting_.size() >= maxWaitingFiles || waitingBytes_ >= maxWaitingBytes)
        commit();
}

bool SaveBatch::isWaiting(dev_t device, ino_t inode) const {
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Replacement& replacement) {
        return replacement.device == device && replacement.inode == inode;
    });
}

void SaveBatch::commit() {
    std::vector<Replacement> waiting = std::move(waiting_);
    waiting_.clear();
    waitingBytes_ = 0;
    // Only when the group flush met an error does each file get a flush of its own, to tell
    // which files it was; a flush per file costs a flush of the disk's cache each.
    const Flush flush = flushFileSystems(waiting) ? Flush::Done : Flush::EachFile;
    std::exception_ptr firstError;
    for (Replacement& replacement : waiting) {
        try {
            completeReplacement(replacement, flush);
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}
