#pragma once

#include "platform/closing_steps.h"

#include <cstddef>
#include <functional>
#include <sys/types.h>
#include <vector>

struct Replacement;

// While a batch is open on a thread, saveWholeFile writes each file's new content to its
// temporary file and leaves it waiting; the batch then flushes the whole group to disk at
// once and only afterwards moves each temporary file into place. Every file still holds
// either its old or its whole new content at any moment, but a run over many small files
// pays for one flush of the file system per group instead of one per file.
//
// A file waiting in the batch is completed before it is read again (a file listed twice).
class SaveBatch {
  public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // Flushes the waiting files and moves each into place, in the order they were saved.
    // A file that fails keeps its old content; the others are completed all the same, and
    // then the first error is raised.
    void commit();

    // The batch open on this thread, if any.
    static SaveBatch* current();
    void add(Replacement replacement, std::size_t bytes);
    bool isWaiting(dev_t device, ino_t inode) const;

  private:
    std::vector<Replacement> waiting_;
    std::size_t waitingBytes_ = 0;
    SaveBatch* outer_;
    // Completes what still waits when the batch goes, also when an error ends its scope.
    ClosingSteps<std::function<void()>> completion_{[this] { commit(); }};
};
