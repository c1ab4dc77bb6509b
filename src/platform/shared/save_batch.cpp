#include "base/causes.h"
#include "base/errors.h"
#include "platform/shared/save_batch_state.h"
#include "platform/shared/save_steps.h"

#include <algorithm>

namespace {

// Bounds on what waits: every waiting page holds its open files, and its bytes wait in the
// file system's cache or on the disk.
constexpr std::size_t maxWaitingFiles = 128;
constexpr std::size_t maxWaitingBytes = std::size_t(128) << 20;

std::vector<const Replacement*> movedPages(const std::vector<Replacement>& group,
                                           const std::vector<Completion>& completions) {
    std::vector<const Replacement*> moved;
    for (std::size_t i = 0; i < group.size(); ++i)
        if (completions[i].moved)
            moved.push_back(&group[i]);
    return moved;
}

// A rename whose flush failed leaves the page's new content in place, but not known to be
// on the disk: the page is reported as not written.
void markUnflushed(const std::vector<Replacement>& group, std::vector<Completion>& completions,
                   const std::vector<SystemResult>& causes) {
    std::size_t next = 0; // the cause of the next page that moved
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (!completions[i].moved)
            continue;
        if (const SystemResult failure = causes[next++])
            completions[i].failure =
                std::make_exception_ptr(EWriteError(group[i].page.path, causeOf(failure)));
    }
}

} // namespace

// The page is checked after the flush, which can take a while, right before the rename.
bool completeReplacement(Replacement& replacement, Flush flush) {
    PageFile& page = replacement.page;
    if (!replacement.temporary) {
        letGo(page);
        return false;
    }
    if (flush == Flush::EachFile) {
        if (const SystemResult failure = flushTemporaryFile(replacement)) {
            abandonReplacement(replacement);
            throw EWriteError(page.path, causeOf(failure));
        }
    }
    if (!isUnchangedSinceRead(page)) {
        abandonReplacement(replacement);
        throw EFCreateError(page.path, cause::changedMeanwhile);
    }
    if (const SystemResult failure = putInPlace(replacement)) {
        abandonReplacement(replacement);
        throw EFCreateError(page.path, causeOf(failure));
    }
    return true;
}

SaveBatch::SaveBatch(FailureHandler onFailure)
    : state_(std::make_unique<State>(std::move(onFailure))) {}

SaveBatch::~SaveBatch() = default;

void SaveBatch::commit() {
    state_->commit();
}

SaveBatch::State::State(FailureHandler onFailure) : onFailure_(std::move(onFailure)) {}

SaveBatch::State::~State() {
    for (Replacement& replacement : waiting_)
        abandonReplacement(replacement);
}

void SaveBatch::State::add(Replacement replacement, std::size_t bytes) {
    waiting_.push_back(std::move(replacement));
    waitingBytes_ += bytes;
    if (waiting_.size() < maxWaitingFiles && waitingBytes_ < maxWaitingBytes)
        return;
    // Without a handler the first failure ends the run: it is raised at once.
    if (onFailure_)
        putWaitingInPlace();
    else
        commit();
}

bool SaveBatch::State::isWaiting(const FileIdentity& file) const {
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Replacement& replacement) {
        return file.isSameFile(replacement.page.identity());
    });
}

void SaveBatch::State::putWaitingInPlace() {
    std::vector<Replacement> waiting = std::move(waiting_);
    waiting_.clear();
    waitingBytes_ = 0;
    std::vector<Replacement> done = std::move(renamed_);
    std::vector<Completion> doneCompletions = std::move(completions_);
    renamed_.clear();
    completions_.clear();
    const GroupFlush flushed = flushTogether(waiting, movedPages(done, doneCompletions));
    markUnflushed(done, doneCompletions, flushed.renames);
    completions_ = completeInOrder(
        waiting, !onFailure_,
        [&flushed](Replacement& replacement) {
            return completeReplacement(replacement, flushed.files);
        },
        abandonReplacement);
    renamed_ = std::move(waiting);
    reportInOrder(done, doneCompletions, onFailure_, [](Replacement& replacement) {
        if (replacement.whenInPlace)
            replacement.whenInPlace();
    });
}

// The second round has nothing waiting: it is the flush of the renames of the first alone,
// and their reports.
void SaveBatch::State::commit() {
    putWaitingInPlace();
    putWaitingInPlace();
}
