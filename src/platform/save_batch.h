#pragma once

#include "platform/file_identity.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

struct Replacement;
class StateFolderJournals;

// The saves of one run. Each page's new content goes to its temporary file and waits here;
// the batch flushes a whole group to disk at once and only then moves each temporary file
// into place, in the order the pages were saved. Every page holds either its old or its
// whole new content at any moment, but a run over many small pages pays for one flush of
// the file system per group instead of one per page.
//
// The run owns its batch and hands it to every read and save. A page waiting in it is
// completed before it is read again (a page listed twice), and a page written in place
// completes the pages waiting before it first.
class SaveBatch {
  public:
    using FailureHandler = std::function<void(const std::exception&)>;

    // Without a handler the first page that fails ends the batch: the pages saved after it
    // are left untouched, and the error is raised. With one, each failure goes to it and
    // the other pages are completed all the same.
    explicit SaveBatch(FailureHandler onFailure = {});
    // A page still waiting is abandoned: nothing takes a page's place without a commit.
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // Flushes the waiting pages and moves each into place, in the order they were saved.
    void commit();

    void add(Replacement replacement, std::size_t bytes);
    bool isWaiting(const FileIdentity& file) const;

    // What earlier runs killed in a write in place left in the user's state folder, for
    // the run's passes to complete.
    StateFolderJournals& stateFolderJournals() { return *stateFolderJournals_; }

  private:
    void complete(std::vector<Replacement>& waiting);

    std::vector<Replacement> waiting_;
    std::size_t waitingBytes_ = 0;
    FailureHandler onFailure_;
    std::unique_ptr<StateFolderJournals> stateFolderJournals_;
};
