#pragma once

#include "platform/file_identity.h"
#include "platform/save_batch.h"
#include "platform/shared/in_order.h"
#include "platform/system/journal.h"
#include "platform/system/replacement.h"

#include <cstddef>
#include <vector>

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
