#pragma once

#include "base/nul_bytes.h"
#include "platform/file_identity.h"
#include "platform/folder.h"
#include "platform/page_file.h"
#include "platform/shared/journal_format.h"
#include "platform/shared/system_result.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include "platform/win32/file_io.h"

#include <set>
#include <vector>
#else
#include "platform/linux/file_io.h"

#include <map>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>
#endif

// The platform's types whose insides each system holds its own way, each declared once:
// what is the same on both systems is written once, what differs stands under _WIN32 or its
// else. Their functions are defined in each system's folder (linux/, win32/), by the file of
// the type's name. The shared order of a save (page_save.cpp, save_batch.cpp) uses only
// the members written once.

// A folder held open, from its walk to its last page (OpenFolder): linux/folder.cpp,
// win32/folder.cpp.
struct Folder {
#ifdef _WIN32
    // Held without delete sharing: neither it nor a folder above it can be renamed or removed
    // while the run holds it, so its long form keeps naming it, and its pages are opened by
    // that long form and their names.
    std::string path;      // as the caller gave it, for messages and file names
    std::wstring longForm; // where it lies, links resolved, ending in "\"
    UniqueHandle handle;
#else
    OpenFolder parent; // the folder it was reached from; null for one opened by its path
    std::string name;  // its name in parent, or the path it was opened by, as given
    UniqueFd fd;       // held without opening it for reading (O_PATH)
    // The folder is append-only or immutable: a new file cannot take a page's place there.
    bool takesNoRenames = false;
#endif
};

// How many times a file's name goes into a listing of its folder: the pieces of a mask that
// match it.
using CopiesOf = std::function<std::size_t(std::string_view name)>;

// The names of the folder's regular files (links followed), each as many times as
// copiesOf(name) says, in the order the lists show them (linux/folder.cpp,
// win32/folder.cpp); listMatchingFiles and listMatchingFilesOnce (page_access.cpp) over it.
std::vector<std::string> listFiles(const Folder& folder, const CopiesOf& copiesOf, Hidden hidden);

// Why a walk of a path stopped: the system's code of the step that failed, or the refusal
// of a link whose owner does not own what it leads to (PlatformOutcome::foreignFileLink,
// foreignFolderLink). linux/path_walk.cpp, win32/path_walk.cpp.
class WalkError : public std::exception {
  public:
    explicit WalkError(SystemResult failure) : failure_(failure) {}
    SystemResult failure() const { return failure_; }
    bool isRefusal() const { return failure_.category() == platformCategory(); }
    // The refusal, or the system's text for the code.
    std::string cause() const { return causeOf(failure_); }
    const char* what() const noexcept override { return "the path cannot be walked"; }

  private:
    SystemResult failure_;
};

// What a page whose path cannot be walked is reported as: behind a refused link a page that
// may not be written, else one that cannot be opened (page_access.cpp).
[[noreturn]] void throwUnreachablePage(const std::string& path, const WalkError& error);

// What a walked path leads to.
struct Reached {
#ifdef _WIN32
    // The walk holds every step it took, none of them open to deletion, so that no step can
    // be renamed, removed or swapped for a link until the walk is done.
    std::vector<UniqueHandle> way; // the steps before the last, links themselves included
    UniqueHandle object;           // what the path leads to: a link's target
    FileStatus status;
    bool throughLink = false; // the path itself no longer names where the object lies
#else
    // Reached one step at a time from a folder held open.
    UniqueFd folder;  // the folder that holds it (O_PATH); invalid when it is a walk's start
    std::string name; // its name there, never a link
    UniqueFd object;  // the thing itself, held without opening it for real (O_PATH)
    struct stat status {};
#endif
};

// A page opened for a pass (OpenPage): linux/page_file.cpp, win32/page_file.cpp.
struct PageFile {
    std::string path; // as the caller gave it, for the messages
#ifdef _WIN32
    std::wstring file;   // the file's own name in the long form: a link's final target's
    std::wstring folder; // the folder that holds it, in the long form, ending in "\"
    UniqueHandle handle; // open for reading; other programs may read it, not write it
    FileStatus status;   // as it was read
    FileIdentity identity() const {
        return status.identity;
    }
#else
    UniqueFd folder;                   // the folder that holds the file: a link's final target's
    std::string name;                  // the file's name in that folder
    bool folderTakesNoRenames = false; // append-only or immutable
    UniqueFd file;                     // open for reading, with a shared lock
    struct stat status {};             // as it was read
    // Of the bytes as read, where the page's times cannot tell another program's write of
    // the same size (takeFingerprint); the save reads the page again to compare.
    std::optional<std::uint64_t> fingerprint;
    FileIdentity identity() const {
        return identityOf(status);
    }
#endif
};

// Each system's steps of opening and reading a page (linux/page_file.cpp,
// win32/page_file.cpp), which page_access.cpp takes in order.

// Opens the page's file from its folder under the link rule and takes its status; false
// when its name is not there. Throws EFOpenError, EFCreateError (a link refused).
bool findPage(PageFile& page, const PageLocation& where);
// Keeps writers off the open page from its read to its save: a shared lock where the system
// has one. Throws EFOpenError (another program is writing it).
void holdAgainstWriters(const PageFile& page);
// Reads the open page from its start, as many bytes as its status says (fewer when it ends
// before). Throws EReadError, ENulByteError (when those are refused).
std::string readFromStart(const PageFile& page, NulBytes nul);
// Takes the open page's status afresh.
SystemResult takeStatusAfresh(PageFile& page);
// Keeps what the check before the save needs of the bytes just read, where the page's
// times cannot tell another program's write of the same size (Linux's coarse clocks).
void takeFingerprint(PageFile& page, std::string_view bytes);

// Reads the page again from its start, as many bytes as its status says (page_access.cpp).
std::string rereadPage(const PageFile& page);

// The page's file open for writing its content in place.
struct PageWriter {
#ifdef _WIN32
    // The handle is the page's own (PageFile::handle), which holds it; other programs may
    // still read the page.
    HANDLE handle = nullptr;
#else
    UniqueFd fd;
#endif
};

// A hidden file in a page's folder, held by the run that made it from before it uses it
// until it is renamed or removed, so that a clean-up never takes a live one for one that a
// killed run left: linux/replacement.cpp, win32/replacement.cpp.
struct TemporaryFile {
#ifdef _WIN32
    UniqueHandle handle; // open to nobody else from its creation
    std::wstring name;   // its full name in the long form; empty when there is none
    explicit operator bool() const {
        return !name.empty();
    }
#else
    UniqueFd fd; // locked
    std::string name;
    explicit operator bool() const {
        return static_cast<bool>(fd);
    }
#endif
};

// A page's new content, written whole to a temporary file beside it, waiting to take the
// page's place. The page keeps its exclusive lock until then. A page whose content stays
// as it was has no temporary file: it only waits for its turn.
struct Replacement {
    PageFile page;
    TemporaryFile temporary;
    std::function<void()> whenInPlace; // runs once the new content has taken its place
};

// Where a new state folder comes from: one that exists already, or one made when missing.
enum class StateFolder { Existing, Created };

#ifndef _WIN32
struct WriteMarker;
#endif

// The journals of writes in place, in the running user's state folders and nowhere else: a
// journal is the page's old and new bytes and which file they belong to, flushed to disk
// before the page is touched, under a name made of the file's file system (volume) and
// number, so that a later run finds it whatever name it reaches the page by, and after a
// remount. While its write runs, a journal is held (locked; on Windows open to nobody else);
// one that nobody holds was left by a killed run. linux/journal.cpp, win32/journal.cpp.
class JournalStore {
  public:
    // The journal of a write in place under way; it removes itself unless kept.
    class Journal {
      public:
#ifdef _WIN32
        explicit Journal(UniqueHandle file);
#else
        Journal(UniqueFd folder, std::string name, std::string path, std::uint64_t nonce,
                UniqueFd fd);
#endif
        Journal(Journal&&) = default;
        ~Journal();
        // Marks the page through its writer as written in place, with this journal's path
        // (WriteMarker), before its first byte is written; the page's status is taken
        // afresh (the mark moves its change time). Where the file system takes no user
        // attributes the page stays unmarked, as it does on Windows (an alternate data
        // stream would be that system's form of a mark): a killed write is then found
        // through the journal alone. Throws EWriteError.
        void markPage(PageFile& page, const PageWriter& writer);
        // Removes the page's mark and then the journal, once the page holds its whole new
        // content, or its old one.
        void discard();
        // Leaves the journal for the next run (the page's old bytes could not go back).
        void keep();

      private:
#ifdef _WIN32
        UniqueHandle file_; // shared with nobody, with the right to remove it
#else
        UniqueFd folder_;
        std::string name_;
        std::string path_; // empty where the state folder's path is not known
        std::uint64_t nonce_;
        UniqueFd fd_;
        UniqueFd marked_; // the page's writer, once the page is marked
#endif
    };

    // A journal that a killed run left, taken by this run: content is empty when the kill
    // came before the journal was whole (its page was then never touched) or when it is a
    // journal of the first format of another file. page is the page as it stands now.
    struct LeftOver {
#ifndef _WIN32
        std::size_t folder = 0; // which of the state folders holds it
#endif
        std::string name;
#ifdef _WIN32
        UniqueHandle file;
#else
        UniqueFd fd;
#endif
        std::optional<JournalContent> content;
        JournaledFile page;
#ifndef _WIN32
        bool marked = false; // whether the page bears the journal's mark
#endif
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
    bool listed_ = false;
#ifdef _WIN32
    OpenFolder folder_;
    std::set<std::string> names_;
#else
    LeftOver markedLeftOver(const PageFile& page, const WriteMarker& marker, Settling settling);
    void listJournals();
    // The journal under this name in this folder, held, when it is one for the page to act on.
    std::optional<LeftOver> take(const PageFile& page, std::size_t folder, const std::string& name,
                                 Settling settling);
    std::uint64_t fileSystemOf(const PageFile& page);

    std::vector<UniqueFd> folders_;
    std::multimap<std::string, std::size_t> names_; // the journals, by the folders they are in
    std::map<dev_t, std::uint64_t> fileSystems_;    // each device's id that a remount keeps
#endif
};
