#pragma once

#include "platform/posix/page_file.h"
#include "platform/posix/unique_fd.h"

#include <set>
#include <string>
#include <string_view>

// The journal of a write in place: the page's old and new bytes and which file they belong
// to, flushed to disk before the page is touched. While the write runs, its journal is
// locked; a journal that nobody holds belongs to a run that was killed in the middle, and
// the next run over the page completes the write from it before anything else.
class Journal {
  public:
    // Writes and flushes the journal of the page's write: beside the page, or in the user's
    // state folder when the page's folder takes no new files. A disk too full for it fails
    // here, before the page is touched.
    // Throws EWriteError, or EFCreateError when another journal of the page is in the way.
    static Journal keep(const PageFile& page, std::string_view oldBytes, std::string_view newBytes);

    // Removes the journal once the page holds its whole new content, or its old one again.
    void discard();

  private:
    Journal() = default;
    int create(int folder);
    bool write(const PageFile& page, std::string_view oldBytes, std::string_view newBytes);

    UniqueFd folder_;
    std::string name_;
    UniqueFd fd_;
};

// The journals that killed runs left in the user's state folder, as a run finds them when it
// first looks: the folder is read once per run, not once per page.
class StateFolderJournals {
  public:
    // The state folder when a journal of the file waits in it, else -1.
    int folderHolding(dev_t device, ino_t inode);

  private:
    bool listed_ = false;
    UniqueFd folder_;
    std::set<std::string> names_;
};

// Completes the write in place that a killed run left unfinished on the page, when a
// journal of the running user's names it (beside the page or in the state folder): the
// page then gets the journal's new bytes. A page that another program has changed since
// keeps that program's content. Takes the page's exclusive lock for the write and gives
// the shared one back; the page's status is taken anew.
// Throws EWriteError when the page cannot be written (the journal then stays).
void completeInterruptedWrite(PageFile& page, StateFolderJournals& stateFolder);

// The name of the page that the journal in folder belongs to, or empty when the journal
// is not the running user's, is still in use, or was never finished (it is then removed:
// its page was not touched).
std::string pageOfLeftOverJournal(int folder, const std::string& journal);
