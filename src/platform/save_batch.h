#pragma once

#include <exception>
#include <functional>
#include <memory>

// The saves of one run. A page takes its new content at one of these moments, and at no
// other:
// - at commit(), for the pages waiting here: the whole group is flushed to disk first
//   (one flush per file system where the system has one: syncfs), then each page is checked
//   to be the file that was read, unchanged and under its name, and its temporary file is
//   renamed over it (atomic rename: renameat, ReplaceFileW), in the order the pages were
//   saved; then the renames are flushed too (syncfs again), and only then is each page
//   reported, in that same order, a failed one in its place among them;
// - when the group grows past its bounds (files or bytes waiting): the same, but with a
//   failure handler the group's reports wait for the next group's flush, which takes its
//   renames along (or for commit(), which flushes them);
// - when a page listed twice is opened again: the group is committed first, so that the
//   page is read with its new content;
// - when a page must be written in place: the pages waiting before it are committed first,
//   then it is written behind its journal (savePage), checked once more to be unchanged
//   after the journal is on the disk;
// - when a run meets a page that a killed run left half-written: its journal completes it
//   (settleInterruptedWrite).
// Every page holds either its old or its whole new content at any moment, a page reported
// saved keeps its new content through a power loss, and a run over many small pages pays
// for one flush of the file system per group, and one more at its end, instead of one
// flush per page.
//
// The run owns its batch and hands it to every read and save.
class SaveBatch {
  public:
    using FailureHandler = std::function<void(const std::exception&)>;

    // Without a handler the first page that fails ends the batch: the pages saved after it
    // are left untouched, and the error is raised once those before it are reported. With
    // one, each failure goes to it in the page's turn and the other pages are completed all
    // the same. A page whose rename cannot be flushed is a failure too (EWriteError): its
    // new content is in place, but not known to be on the disk.
    explicit SaveBatch(FailureHandler onFailure = {});
    // A page still waiting is abandoned: nothing takes a page's place without a commit.
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // Flushes the waiting pages and moves each into place, in the order they were saved.
    void commit();

    // The pages waiting here and the journals of writes in place: the system's part of the
    // batch, which only the save's own code reaches (shared/save_batch_state.h).
    class State;
    State& state() { return *state_; }

  private:
    std::unique_ptr<State> state_;
};
