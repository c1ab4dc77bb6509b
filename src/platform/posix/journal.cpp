/*
 * Keeps the journals of writes in place in the user's state folders and finds those left over.
 * begin creates a locked journal named after the page's file system and inode, writes a start
 * record, the old bytes and the new bytes, and flushes the file and its folder; the returned
 * Journal unlinks it on discard or destruction unless keep lets it go first. JournalStore lists
 * journal names across all state folders once per store, caches a file system id per device, and
 * looks a page's journal up under its file-system name and then its device name, locking each
 * candidate before reading it.
 */
#include "platform/posix/journal.h"

#include "base/causes.h"
#include "base/errors.h"
#include "platform/posix/copied_file_system.h"
#include "platform/posix/file_status.h"
#include "platform/posix/folder_entries.h"
#include "platform/posix/journaled_file.h"
#include "platform/posix/read_to_end.h"
#include "platform/posix/replacement.h"
#include "platform/posix/state_folder.h"
#include "platform/posix/write_all.h"
#include "platform/shared/leftover_names.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// An empty, unstatable or unparsable journal gives nullopt: any Exception from reading or parsing
// is swallowed, so callers see a journal without content.
std::optional<JournalContent> readJournal(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0)
        return std::nullopt;
    try {
        return readJournalContent(
            readExpected(fd, static_cast<std::size_t>(st.st_size), {}, NulBytes::Kept));
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// Whether the journal under this name is the original's, met from a page on this device that
// is on a copy of its file system.
bool isAnotherCopysJournal(int folder, const std::string& name, dev_t pageDevice) {
    const UniqueFd fd(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    const std::optional<JournalContent> content = fd ? readJournal(fd.get()) : std::nullopt;
    return content && isJournalOfAnotherCopy(content->page, pageDevice);
}

// Gives 0 with fd open and locked, the errno of a failed create, or EEXIST when the lock cannot be
// tied to the name; the file just made is then unlinked and fd emptied. O_EXCL makes an existing
// journal answer EEXIST too.
int createLocked(int folder, const std::string& name, UniqueFd& fd) {
    fd.reset(
        ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        return errno;
    if (lockAsOwnName(folder, fd.get(), name))
        return 0;
    ::unlinkat(folder, name.c_str(), 0);
    fd.reset();
    return EEXIST;
}

bool writeJournal(int fd, int folder, const std::string& start, std::string_view oldBytes,
                  std::string_view newBytes) {
    // Each part goes at the running offset: a 40-byte start, 100 old bytes and 120 new ones put
    // the new bytes at offset 140 in a 260-byte file.
    off_t at = 0;
    for (const std::string_view part : {std::string_view(start), oldBytes, newBytes}) {
        if (!writeAll(fd, part, at))
            return false;
        at += static_cast<off_t>(part.size());
    }
    // The journal's name must last through a crash as well.
    return ::fdatasync(fd) == 0 && ::fsync(folder) == 0;
}

} // namespace

JournalStore::Journal::Journal(UniqueFd folder, std::string name, UniqueFd fd)
    : folder_(std::move(folder)), name_(std::move(name)), fd_(std::move(fd)) {}

// A Journal dropped by an exception removes its file; only keep() leaves it on disk.
JournalStore::Journal::~Journal() {
    discard();
}

// Unlinks only while fd_ is held, so a second discard, or one after keep, does nothing.
void JournalStore::Journal::discard() {
    if (fd_)
        ::unlinkat(folder_.get(), name_.c_str(), 0);
    fd_.reset();
}

void JournalStore::Journal::keep() {
    // Closing the only descriptor releases its lock while the file stays under its name.
    fd_.reset();
}

JournalStore::Journal JournalStore::begin(const PageFile& page, std::string_view oldBytes,
                                          std::string_view newBytes) {
    // Created has the state folder made when it is missing.
    UniqueFd folder = openStateFolder(StateFolder::Created);
    if (!folder)
        throw EFCreateError(page.path, cause::noStateFolder);
    const JournaledFile file = journaledFileOf(page.file.get(), page.status, fileSystemOf(page));
    std::string journalFile = journalName(file.fileSystem, file.file);
    UniqueFd fd;
    int failure = createLocked(folder.get(), journalFile, fd);
    // A page on a copy of a file system mounted beside its original, whose journal holds the
    // first name, takes the name of its device: the one a run asks for next.
    if (failure == EEXIST && isAnotherCopysJournal(folder.get(), journalFile, page.status.st_dev)) {
        journalFile = journalName(file.device, file.file);
        failure = createLocked(folder.get(), journalFile, fd);
    }
    // EEXIST after both tries means another journal holds the page's name.
    if (failure == EEXIST)
        throw EFCreateError(page.path, cause::saveUnderWay);
    if (failure != 0)
        throw EWriteError(page.path, cause::ofItsJournal(causeText(failure)));
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (!writeJournal(fd.get(), folder.get(),
                      journalStart(file, fileTime(now), page.path, oldBytes, newBytes), oldBytes,
                      newBytes)) {
        // errno is taken before unlinkat can change it.
        failure = errno;
        ::unlinkat(folder.get(), journalFile.c_str(), 0);
        throw EWriteError(page.path, causeText(failure));
    }
    return Journal(std::move(folder), journalFile, std::move(fd));
}

void JournalStore::listJournals() {
    // Set first, so a listing that fails is not tried again. Each name maps to the index of the
    // folder holding it; the same name may sit in several folders, and a folder that cannot be
    // read is skipped.
    listed_ = true;
    folders_ = openStateFolders();
    for (std::size_t i = 0; i < folders_.size(); ++i)
        if (const FolderEntries entries = openFolderEntries(folders_[i].get()))
            forEachEntry(entries.get(), [this, i](const dirent& entry) {
                if (isJournalFileName(entry.d_name))
                    names_.emplace(entry.d_name, i);
            });
}

std::uint64_t JournalStore::fileSystemOf(const PageFile& page) {
    // The id is computed only on a device's first meeting; later pages on it reuse the cached one.
    const auto [known, added] = fileSystems_.try_emplace(page.status.st_dev);
    if (added)
        known->second = fileSystemIdOf(page.file.get(), page.status);
    return known->second;
}

std::optional<JournalStore::LeftOver> JournalStore::leftOverOf(const PageFile& page,
                                                               Settling settling) {
    if (!listed_)
        listJournals();
    // Almost always none: the page costs no look-up of its own then.
    if (names_.empty())
        return std::nullopt;
    const std::uint64_t fileSystem = fileSystemOf(page);
    // A journal of the first format is under the page's device number, and so is one of a
    // page on a copy of a file system whose original's journal held the first name.
    std::vector<std::string> keys = {journalName(fileSystem, page.status.st_ino)};
    // When the id equals the device number there is one key only.
    if (fileSystem != page.status.st_dev)
        keys.push_back(journalName(page.status.st_dev, page.status.st_ino));
    for (const std::string& key : keys)
        for (auto [at, end] = names_.equal_range(key); at != end; ++at)
            if (std::optional<LeftOver> journal = take(page, at->second, key, settling))
                return journal;
    return std::nullopt;
}

std::optional<JournalStore::LeftOver> JournalStore::take(const PageFile& page, std::size_t folder,
                                                         const std::string& name,
                                                         Settling settling) {
    UniqueFd fd(::openat(folders_[folder].get(), name.c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // LookOnly takes a shared lock, other settlings an exclusive one; a lock held elsewhere throws
    // saveUnderWay instead of waiting.
    if (::flock(fd.get(), (settling == Settling::LookOnly ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0)
        throw EFCreateError(page.path, cause::saveUnderWay);
    // After locking, the name must still lead to this file, or the journal was removed or replaced
    // meanwhile and is passed over.
    if (!isStillNamed(folders_[folder].get(), fd.get(), name))
        return std::nullopt;
    std::optional<JournalContent> content = readJournal(fd.get());
    // The original's journal, met on a copy of its file system: the copy's page is its own.
    if (content && isJournalOfAnotherCopy(content->page, page.status.st_dev))
        return std::nullopt;
    LeftOver journal{folder, name, std::move(fd), std::move(content),
                     journaledFileOf(page.file.get(), page.status, fileSystemOf(page))};
    // A first-format journal naming another device or inode keeps its lock but loses its content,
    // so nothing of it is applied to this page.
    if (journal.content && journal.content->firstFormat &&
        (journal.content->page.fileSystem != page.status.st_dev ||
         journal.content->page.file != page.status.st_ino))
        journal.content.reset();
    return journal;
}

void JournalStore::remove(LeftOver& journal) {
    ::unlinkat(folders_[journal.folder].get(), journal.name.c_str(), 0);
    // Only this folder's entry goes, so journals of the same name in other folders stay listed.
    for (auto [at, end] = names_.equal_range(journal.name); at != end; ++at)
        if (at->second == journal.folder) {
            names_.erase(at);
            break;
        }
    journal.fd.reset();
}
