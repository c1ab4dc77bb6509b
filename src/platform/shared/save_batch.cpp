#include "base/errors.h"
#include "platform/shared/in_order.h"
#include "platform/shared/save_batch_state.h"
#include "platform/shared/save_steps.h"

#include <algorithm>

namespace {

// Bounds on what waits: every waiting page holds its open files, and its bytes wait in the
// file system's cache or on the disk.
constexpr std::size_t maxWaitingFiles = 128;
constexpr std::size_t maxWaitingBytes = std::size_t(128) << 20;

// A rename's own flush failing leaves the page's new content in place, but not known to be
// on the disk: the page is reported as not written.
void flushTheRenames(std::vector<Replacement>& waiting, std::vector<Completion>& completions) {
    std::vector<const Replacement*> renamed;
    std::vector<Completion*> ofRenamed;
    for (std::size_t i = 0; i < waiting.size(); ++i)
        if (completions[i].moved) {
            renamed.push_back(&waiting[i]);
            ofRenamed.push_back(&completions[i]);
        }
    const std::vector<std::string> causes = flushRenames(renamed);
    for (std::size_t i = 0; i < renamed.size(); ++i)
        if (!causes[i].empty())
            ofRenamed[i]->failure =
                std::make_exception_ptr(EWriteError(renamed[i]->page.path, causes[i]));
}

} // namespace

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
    if (waiting_.size() >= maxWaitingFiles || waitingBytes_ >= maxWaitingBytes)
        commit();
}

bool SaveBatch::State::isWaiting(const FileIdentity& file) const {
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Replacement& replacement) {
        return file.isSameFile(replacement.page.identity());
    });
}

void SaveBatch::State::commit() {
    std::vector<Replacement> waiting = std::move(waiting_);
    waiting_.clear();
    waitingBytes_ = 0;
    const Flush flush = flushTogether(waiting);
    std::vector<Completion> completions = completeInOrder(
        waiting, !onFailure_,
        [flush](Replacement& replacement) { return completeReplacement(replacement, flush); },
        abandonReplacement);
    flushTheRenames(waiting, completions);
    reportInOrder(waiting, completions, onFailure_, [](Replacement& replacement) {
        if (replacement.whenInPlace)
            replacement.whenInPlace();
    });
}
