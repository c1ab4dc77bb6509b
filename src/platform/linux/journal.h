#pragma once

#include "platform/page_file.h"
#include "platform/linux/page_file.h"
#include "platform/linux/unique_fd.h"
#include "platform/linux/write_marker.h"
#include "platform/shared/journal_format.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The journals of writes in place, in the running user's state folders (see
// state_folder.h) and nowhere else: a journal is the page's old and new bytes and which
// file they belong to, flushed to disk before the page is touched, under a name made of the
// file's file system and number, so that a later run finds it whatever name it reaches the
// page by, and after a remount. While its write runs, a journal is locked; one that nobody
// holds was left by a killed run.
class JournalStore {
  public:
    // The journal of a write in place under way; it removes itself unless kept.
    class Journal {
      public:
        Journal(UniqueFd folder, std::string name, std::string path, std::uint64_t nonce,
                UniqueFd fd);
        Journal(Journal&&) = default;
        ~Journal();
        // Marks the page through its writer as written in place, with this journal's path
        // (write_marker.h), before its first byte is written; the page's status is taken
        // afresh (the mark moves its change time). Where the file system takes no user
        // attributes the page stays unmarked. Throws EWriteError.
        void markPage(PageFile& page, const PageWriter& writer);
        // Removes the page's mark and then the journal, once the page holds its whole new
        // content, or its old one.
        void discard();
        // Leaves the journal for the next run (the page's old bytes could not go back).
        void keep();

      private:
        UniqueFd folder_;
        std::string name_;
        std::string path_; // empty where the state folder's path is not known
        std::uint64_t nonce_;
        UniqueFd fd_;
        UniqueFd marked_; // the page's writer, once the page is marked
    };

    // A journal that a killed run left, taken by this run: content is empty when the kill
    // came before the journal was whole (its page was then never touched) or when it is a
    // journal of the first format of another file. page is the page as it stands now;
    // marked, whether the page bears the journal's mark.
    struct LeftOver {
        std::size_t folder = 0; // which of the state folders holds it
        std::string name;
        UniqueFd fd;
        std::optional<JournalContent> content;
        JournaledFile page;
        bool marked = false;
    };

    // Writes and flushes the journal of a write in place of the page. A disk too full for it
    // fails here, before the page is touched.
    // Throws EFCreateError when the user has no private state folder or another save of the
    // page is under way, EWriteError when the journal cannot be written.
    Journal begin(const PageFile& page, std::string_view oldBytes, std::string_view newBytes);

    // The journal that a killed run left for the page, when there is one. It is held while
    // it is taken: shared by a run that only looks, so that two checks never refuse each
    // other, exclusively by one that may write. The state folders are read once per run,
    // not once per page. A page marked as written in place (write_marker.h) is the mark's
    // journal's alone, wherever it lies. Throws EFCreateError when another run holds the
    // journal, or the page is marked and the mark's journal cannot be taken: another user's
    // run marked it, or its journal is gone.
    std::optional<LeftOver> leftOverOf(const PageFile& page, Settling settling);

    // Removes the page's mark (its status taken afresh) and then the journal.
    void remove(PageFile& page, LeftOver& journal);

  private:
    LeftOver markedLeftOver(const PageFile& page, const WriteMarker& marker, Settling settling);
    void listJournals();
    // The journal under this name in this folder, held, when it is one for the page to act on.
    std::optional<LeftOver> take(const PageFile& page, std::size_t folder, const std::string& name,
                                 Settling settling);
    std::uint64_t fileSystemOf(const PageFile& page);

    bool listed_ = false;
    std::vector<UniqueFd> folders_;
    std::multimap<std::string, std::size_t> names_; // the journals, by the folders they are in
    std::map<dev_t, std::uint64_t> fileSystems_;    // each device's id that a remount keeps
};
