#pragma once

#include "base/in_order.h"
#include "platform/file_identity.h"
#include "platform/save_batch.h"
#include "platform/shared/system_types.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

// The inside of a SaveBatch: its waiting saves, put in place and reported in the order they
// were made, and the journals of the run.

// What became of a waiting save at its group's commit.
struct Completion {
    bool tried = false;         // false for a save abandoned after an earlier one failed
    bool moved = false;         // new content took the save's place, to be flushed there
    std::exception_ptr failure; // why it did not take its place, or may not stay there
};

// Puts the waiting saves in their places in the order they were made. Without a failure
// handler (stopAtFirstFailure) the first save that fails ends the group: those after it are
// abandoned untouched. complete gives whether it moved new content into the save's place.
template <class Save, class Complete, class Abandon>
std::vector<Completion> completeInOrder(std::vector<Save>& waiting, bool stopAtFirstFailure,
                                        Complete&& complete, Abandon&& abandon) {
    std::vector<Completion> completions(waiting.size());
    bool stopped = false;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (stopped) {
            abandon(waiting[i]);
            continue;
        }
        completions[i].tried = true;
        try {
            completions[i].moved = complete(waiting[i]);
        } catch (const std::exception&) {
            completions[i].failure = std::current_exception();
            stopped = stopAtFirstFailure;
        }
    }
    return completions;
}

// Reports each save that was tried, in the order they were made: whenDone for one in its
// place, onFailure for one that failed. Without onFailure the first failure is raised once
// the saves before it are reported.
template <class Save, class WhenDone>
void reportInOrder(std::vector<Save>& waiting, const std::vector<Completion>& completions,
                   const std::function<void(const std::exception&)>& onFailure,
                   WhenDone&& whenDone) {
    const auto untried =
        std::find_if(completions.begin(), completions.end(),
                     [](const Completion& completion) { return !completion.tried; });
    runInOrder(
        static_cast<std::size_t>(untried - completions.begin()),
        [&](std::size_t i) {
            if (completions[i].failure)
                std::rethrow_exception(completions[i].failure);
            whenDone(waiting[i]);
        },
        onFailure);
}

// What a SaveBatch holds: the pages waiting to take their places, each as its temporary
// file (Replacement), the group last put in place, whose reports wait for the flush of its
// renames, and the user's state folder's journals, read once per run.
class SaveBatch::State {
  public:
    explicit State(FailureHandler onFailure);
    // A page still waiting is abandoned: its temporary file goes, the page stays.
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Lets the page wait for the next commit. A group grown past its bounds is put in place
    // at once; with a failure handler its reports wait for the next group's flush, which
    // takes its renames along (SaveBatch).
    void add(Replacement replacement, std::size_t bytes);
    bool isWaiting(const FileIdentity& file) const;
    void commit();

    JournalStore& journals() { return journals_; }

  private:
    // One flush for two groups: the waiting pages' files, and the renames of the group put
    // in place before them, which is then reported. The waiting pages are renamed next, and
    // wait for the next flush to be reported.
    void putWaitingInPlace();

    std::vector<Replacement> waiting_;
    std::size_t waitingBytes_ = 0;
    std::vector<Replacement> renamed_; // in place, not yet known to be on the disk
    std::vector<Completion> completions_;
    FailureHandler onFailure_;
    JournalStore journals_;
};
