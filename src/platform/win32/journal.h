#pragma once

#include "platform/folder.h"
#include "platform/page_file.h"
#include "platform/shared/journal_format.h"
#include "platform/win32/file_io.h"
#include "platform/win32/page_file.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

// The journals of writes in place, in the running user's state folder (see state_folder.h)
// and nowhere else: a journal is the page's old and new bytes and which file they belong
// to (its volume's serial and its number there), flushed to disk before the page is
// touched, under a name made of the file's volume and number, so that a later run finds it
// whatever name it reaches the page by. While its
// write runs, a journal is open to nobody else; one that can be opened so was left by a
// killed run.
class JournalStore {
  public:
    // The journal of a write in place under way; it removes itself unless kept.
    class Journal {
      public:
        explicit Journal(UniqueHandle file);
        Journal(Journal&&) = default;
        ~Journal();
        // The page carries no mark of a write in place here (an alternate data stream would
        // be this system's form of one): a killed write is found through the journal alone.
        void markPage(PageFile&, const PageWriter&) {}
        // Removes the journal once the page holds its whole new content, or its old one.
        void discard();
        // Leaves the journal for the next run (the page's old bytes could not go back).
        void keep();

      private:
        UniqueHandle file_; // shared with nobody, with the right to remove it
    };

    // A journal that a killed run left, taken by this run: content is empty when the kill
    // came before the journal was whole (its page was then never touched) or when it is a
    // journal of the first format of another file. page is the page as it stands now.
    struct LeftOver {
        std::string name;
        UniqueHandle file;
        std::optional<JournalContent> content;
        JournaledFile page;
    };

    // Writes and flushes the journal of a write in place of the page. A disk too full for it
    // fails here, before the page is touched.
    // Throws EFCreateError when the user has no private state folder or another save of the
    // page is under way, EWriteError when the journal cannot be written.
    Journal begin(const PageFile& page, std::string_view oldBytes, std::string_view newBytes);

    // The journal that a killed run left for the page, when there is one. It is held while
    // it is taken: shared for reading by a run that only looks, so that two checks never
    // refuse each other, with nobody by one that may write. The state folder is read once
    // per run, not once per page. Throws EFCreateError when another run holds the journal.
    std::optional<LeftOver> leftOverOf(const PageFile& page, Settling settling);

    // Removes the journal (the page bears no mark here).
    void remove(PageFile& page, LeftOver& journal);

  private:
    bool listed_ = false;
    OpenFolder folder_;
    std::set<std::string> names_;
};

// The running user's own folder for what a run leaves to the next one: the journals of
// writes in place. It is %LOCALAPPDATA%\brisklet, used only when it is a folder of its own
// (no link, no junction) whose owner is the user (isOwnedBySelf): nobody else then decides
// what lies there. %LOCALAPPDATA% itself is taken as it is, the user's word for their
// profile.
enum class StateFolder { Existing, Created };

// Holds the state folder, made first when asked and missing; null when there is none that
// may be used.
OpenFolder openStateFolder(StateFolder mode);
