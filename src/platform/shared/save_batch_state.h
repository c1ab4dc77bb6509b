#pragma once

#include "platform/file_identity.h"
#include "platform/save_batch.h"
#include "platform/system/journal.h"
#include "platform/system/replacement.h"

#include <cstddef>
#include <vector>

// What a SaveBatch holds: the pages waiting to take their places, each as its temporary
// file (Replacement), and the user's state folder's journals, read once per run.
class SaveBatch::State {
  public:
    explicit State(FailureHandler onFailure);
    // A page still waiting is abandoned: its temporary file goes, the page stays.
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Lets the page wait for the next commit, which comes at once when the group has grown
    // past its bounds.
    void add(Replacement replacement, std::size_t bytes);
    bool isWaiting(const FileIdentity& file) const;
    void commit();

    JournalStore& journals() { return journals_; }

  private:
    std::vector<Replacement> waiting_;
    std::size_t waitingBytes_ = 0;
    FailureHandler onFailure_;
    JournalStore journals_;
};
