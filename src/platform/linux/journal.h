#pragma once

#include "platform/linux/file_io.h"
#include "platform/linux/page_file.h"
#include "platform/page_file.h"
#include "platform/shared/journal_format.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// The id of the file system that holds the open file, as a remount keeps it (the one statfs
// gives, made from the file system's own id where it has one), else its device number.
std::uint64_t fileSystemIdOf(int fd, const struct stat& st);

// The open file, st its status, as a journal records it.
JournaledFile journaledFileOf(int fd, const struct stat& st, std::uint64_t fileSystem);

// The mark a write in place leaves on the page itself, in an extended attribute of the
// user namespace, from before the page's first byte is written until it holds a whole
// content again: a journal lies only in its user's private state folder, where another
// user's run (or the same user's in another environment) never looks, but every run reads
// the page. It says whose run wrote and where its journal is, so that a run of that user
// finds the journal whatever its environment, and any other run knows the page for
// half-written. The journal records the mark's nonce as well: a mark and a journal belong
// together only when theirs are the same.
struct WriteMarker {
    uid_t owner = 0;
    std::uint64_t nonce = 0; // never zero in a mark that was read as one
    std::string journal;     // the journal's full path: its state folder's, then its name
};

// A nonce for a new mark and its journal: random, never zero.
std::uint64_t newMarkNonce();

// The extended attribute that holds the mark; no other attribute is ours.
inline constexpr const char* writeMarkerName = "user.brisklet.journal";

// Marks the page open as fd. Gives false, marking nothing, where the file system takes no
// user attributes; throws EWriteError (for path) when the mark cannot be written.
bool markWriteInPlace(int fd, const WriteMarker& marker, const std::string& path);

// The page's mark, when it has one. A mark that cannot be read as one (planted or torn) is
// of nobody: its owner is (uid_t)-1.
std::optional<WriteMarker> writeMarkerOf(int fd);

// Removes the page's mark, once the page holds a whole content again.
bool removeWriteMarker(int fd);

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
        // (WriteMarker), before its first byte is written; the page's status is taken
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
    // not once per page. A page marked as written in place (WriteMarker) is the mark's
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
