#include "platform/save_batch.h"

#include "platform/replacement.h"

#include <exception>
#include <set>
#include <unistd.h>

namespace {

thread_local SaveBatch* openBatch = nullptr;

// Bounds on what waits: every waiting file holds two descriptors, and the bytes wait as
// dirty pages of the file system's cache.
constexpr std::size_t maxWaitingFiles = 128;
constexpr std::size_t maxWaitingBytes = std::size_t(128) << 20;

// One flush per file system, for all the waiting files on it.
void flushFileSystems(const std::vector<Replacement>& waiting) {
    std::set<dev_t> flushed;
    for (const Replacement& replacement : waiting)
        if (flushed.insert(replacement.device).second)
            ::syncfs(replacement.temporary.get());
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

void SaveBatch::commitIfWaiting(dev_t device, ino_t inode) {
    for (const Replacement& replacement : waiting_)
        if (replacement.device == device && replacement.inode == inode)
            return commit();
}

void SaveBatch::commit() {
    std::vector<Replacement> waiting = std::move(waiting_);
    waiting_.clear();
    waitingBytes_ = 0;
    // The per-file flush that completes each replacement finds nothing left to write and
    // only reports an error the group flush met on that file.
    flushFileSystems(waiting);
    std::exception_ptr firstError;
    for (Replacement& replacement : waiting) {
        try {
            completeReplacement(replacement);
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}
