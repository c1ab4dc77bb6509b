#include "platform/linux/journal.h"

#include "base/causes.h"
#include "base/errors.h"
#include "platform/linux/file_io.h"
#include "platform/linux/folder.h"
#include "platform/linux/mount_table.h"
#include "platform/linux/page_file.h"
#include "platform/linux/replacement.h"
#include "platform/linux/state_folder.h"
#include "platform/shared/leftover_names.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <linux/fs.h>
#include <random>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

namespace {

// The inode's generation, which the file system draws anew for each file it makes on a
// number: where it gives one (ext4, xfs, btrfs), a later file under the number differs.
std::uint64_t generationOf(int fd) {
    int generation = 0;
    return ::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0 ? static_cast<unsigned>(generation) : 0;
}

FileTime bornOf(int fd) {
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &st) != 0 || (st.stx_mask & STATX_BTIME) == 0)
        return {};
    return {st.stx_btime.tv_sec, st.stx_btime.tv_nsec};
}

} // namespace

std::uint64_t fileSystemIdOf(int fd, const struct stat& st) {
    struct statfs fs {};
    std::uint64_t id = 0;
    if (::fstatfs(fd, &fs) == 0)
        std::memcpy(&id, &fs.f_fsid, sizeof id);
    return id != 0 ? id : st.st_dev;
}

JournaledFile journaledFileOf(int fd, const struct stat& st, std::uint64_t fileSystem) {
    return {fileSystem,           st.st_ino,  generationOf(fd),
            bornOf(fd),           st.st_size, fileTime(st.st_mtim),
            fileTime(st.st_ctim), st.st_dev};
}

namespace {

// Copies of the page (a backup, a save through a new file) never take it: see
// copyAttributesAndAcl.
constexpr const char* attributeName = writeMarkerName;

// The longest mark read: a uid and a path.
constexpr std::size_t mostBytes = 4096 + 32;

bool takesNoUserAttributes(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP || error == EPERM;
}

// A number of the mark's text, read from at up to the space after it.
template <typename Number>
bool readNumber(const std::string& text, std::size_t& at, Number& number, int base) {
    const std::size_t space = text.find(' ', at);
    if (space == std::string::npos ||
        std::from_chars(text.data() + at, text.data() + space, number, base).ptr !=
            text.data() + space)
        return false;
    at = space + 1;
    return true;
}

} // namespace

std::uint64_t newMarkNonce() {
    std::random_device random;
    std::uint64_t nonce = 0;
    while (nonce == 0)
        nonce = (std::uint64_t{random()} << 32) | random();
    return nonce;
}

bool markWriteInPlace(int fd, const WriteMarker& marker, const std::string& path) {
    char nonce[17] = {};
    std::to_chars(nonce, nonce + 16, marker.nonce, 16);
    const std::string text = std::to_string(marker.owner) + " " + nonce + " " + marker.journal;
    if (::fsetxattr(fd, attributeName, text.data(), text.size(), 0) != 0) {
        if (takesNoUserAttributes(errno))
            return false;
        throw EWriteError(path, cause::ofItsMarker(causeText(errno)));
    }
    // The mark must be on the disk before the first byte it answers for.
    // A mark that may not last goes again, so that no mark outlives its journal.
    if (::fsync(fd) != 0) {
        const int failure = errno;
        ::fremovexattr(fd, attributeName);
        throw EWriteError(path, cause::ofItsMarker(causeText(failure)));
    }
    return true;
}

std::optional<WriteMarker> writeMarkerOf(int fd) {
    std::string text(mostBytes, '\0');
    const ssize_t size = ::fgetxattr(fd, attributeName, text.data(), text.size());
    if (size < 0)
        return errno == ENODATA || takesNoUserAttributes(errno)
                   ? std::nullopt
                   : std::optional<WriteMarker>(WriteMarker{static_cast<uid_t>(-1), 0, {}});
    text.resize(static_cast<std::size_t>(size));
    WriteMarker marker;
    std::size_t at = 0;
    if (!readNumber(text, at, marker.owner, 10) || !readNumber(text, at, marker.nonce, 16) ||
        marker.nonce == 0 || text.compare(at, 1, "/") != 0)
        return WriteMarker{static_cast<uid_t>(-1), 0, {}};
    marker.journal = text.substr(at);
    return marker;
}

bool removeWriteMarker(int fd) {
    return ::fremovexattr(fd, attributeName) == 0 || errno == ENODATA;
}

namespace {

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

SystemResult createLocked(int folder, const std::string& name, UniqueFd& fd) {
    fd.reset(
        ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        return lastSystemError();
    if (lockAsOwnName(folder, fd.get(), name))
        return {};
    ::unlinkat(folder, name.c_str(), 0);
    fd.reset();
    return systemError(EEXIST);
}

SystemResult writeJournal(int fd, int folder, const std::string& start, std::string_view oldBytes,
                          std::string_view newBytes) {
    off_t at = 0;
    for (const std::string_view part : {std::string_view(start), oldBytes, newBytes}) {
        if (const SystemResult failure = writeAll(fd, part, at))
            return failure;
        at += static_cast<off_t>(part.size());
    }
    // The journal's name must last through a crash as well.
    return ::fdatasync(fd) == 0 && ::fsync(folder) == 0 ? SystemResult() : lastSystemError();
}

// Takes the journal's lock: shared for a run that only looks, so that two checks never
// refuse each other, exclusive for one that may write.
void refuseIfHeld(int fd, const PageFile& page, Settling settling) {
    if (::flock(fd, (settling == Settling::LookOnly ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0)
        throw EFCreateError(page.path, cause::saveUnderWay);
}

} // namespace

JournalStore::Journal::Journal(UniqueFd folder, std::string name, std::string path,
                               std::uint64_t nonce, UniqueFd fd)
    : folder_(std::move(folder)), name_(std::move(name)), path_(std::move(path)), nonce_(nonce),
      fd_(std::move(fd)) {}

void JournalStore::Journal::markPage(PageFile& page, const PageWriter& writer) {
    // Without the folder's path the mark could lead nowhere: the page stays unmarked, as on
    // a file system without user attributes.
    if (path_.empty() ||
        !markWriteInPlace(writer.fd.get(), {::geteuid(), nonce_, path_ + "/" + name_}, page.path))
        return;
    marked_.reset(::dup(writer.fd.get()));
    // The mark moves the change time alone: a size or a modification time that moved while
    // it was flushed is another program's write.
    const struct stat before = page.status;
    ::fstat(page.file.get(), &page.status);
    if (page.status.st_size != before.st_size ||
        fileTime(page.status.st_mtim) != fileTime(before.st_mtim))
        throw EFCreateError(page.path, cause::changedMeanwhile);
}

JournalStore::Journal::~Journal() {
    discard();
}

void JournalStore::Journal::discard() {
    // The mark goes first: a mark whose journal is gone leaves its page refused for good, so
    // a mark that cannot be removed keeps its journal for the next run.
    const bool markGone = !marked_ || removeWriteMarker(marked_.get());
    marked_.reset();
    if (fd_ && markGone)
        ::unlinkat(folder_.get(), name_.c_str(), 0);
    fd_.reset();
}

void JournalStore::Journal::keep() {
    fd_.reset();
    marked_.reset();
}

JournalStore::Journal JournalStore::begin(const PageFile& page, std::string_view oldBytes,
                                          std::string_view newBytes) {
    std::string folderPath;
    UniqueFd folder = openStateFolder(StateFolder::Created, &folderPath);
    if (!folder)
        throw EFCreateError(page.path, cause::noStateFolder);
    const JournaledFile file = journaledFileOf(page.file.get(), page.status, fileSystemOf(page));
    std::string journalFile = journalName(file.fileSystem, file.file);
    UniqueFd fd;
    SystemResult failure = createLocked(folder.get(), journalFile, fd);
    // A page on a copy of a file system mounted beside its original, whose journal holds the
    // first name, takes the name of its device: the one a run asks for next.
    if (failure == std::errc::file_exists &&
        isAnotherCopysJournal(folder.get(), journalFile, page.status.st_dev)) {
        journalFile = journalName(file.device, file.file);
        failure = createLocked(folder.get(), journalFile, fd);
    }
    if (failure == std::errc::file_exists)
        throw EFCreateError(page.path, cause::saveUnderWay);
    if (failure)
        throw EWriteError(page.path, cause::ofItsJournal(causeOf(failure)));
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::uint64_t nonce = newMarkNonce();
    if (const SystemResult written =
            writeJournal(fd.get(), folder.get(),
                         journalStart(file, fileTime(now), page.path, oldBytes, newBytes, nonce),
                         oldBytes, newBytes)) {
        ::unlinkat(folder.get(), journalFile.c_str(), 0);
        throw EWriteError(page.path, causeOf(written));
    }
    return Journal(std::move(folder), journalFile, std::move(folderPath), nonce, std::move(fd));
}

void JournalStore::listJournals() {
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
    const auto [known, added] = fileSystems_.try_emplace(page.status.st_dev);
    if (added)
        known->second = fileSystemIdOf(page.file.get(), page.status);
    return known->second;
}

std::optional<JournalStore::LeftOver> JournalStore::leftOverOf(const PageFile& page,
                                                               Settling settling) {
    if (!listed_)
        listJournals();
    if (const std::optional<WriteMarker> marker = writeMarkerOf(page.file.get())) {
        if (marker->owner != ::geteuid())
            throw EFCreateError(page.path, cause::cutShortByAnotherUser);
        return markedLeftOver(page, *marker, settling);
    }
    // Almost always none: the page costs no look-up of its own then.
    if (names_.empty())
        return std::nullopt;
    const std::uint64_t fileSystem = fileSystemOf(page);
    // A journal of the first format is under the page's device number, and so is one of a
    // page on a copy of a file system whose original's journal held the first name.
    std::vector<std::string> keys = {journalName(fileSystem, page.status.st_ino)};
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
    refuseIfHeld(fd.get(), page, settling);
    if (!isStillNamed(folders_[folder].get(), fd.get(), name))
        return std::nullopt;
    std::optional<JournalContent> content = readJournal(fd.get());
    // The original's journal, met on a copy of its file system: the copy's page is its own.
    if (content && isJournalOfAnotherCopy(content->page, page.status.st_dev))
        return std::nullopt;
    LeftOver journal{folder, name, std::move(fd), std::move(content),
                     journaledFileOf(page.file.get(), page.status, fileSystemOf(page))};
    if (journal.content && journal.content->firstFormat &&
        (journal.content->page.fileSystem != page.status.st_dev ||
         journal.content->page.file != page.status.st_ino))
        journal.content.reset();
    return journal;
}

// A mark names a journal by its path, and it may have been planted: the path must be the
// page's own journal's name, in a folder that passes a state folder's checks, a regular
// file of the running user's whose content is this very file's. Anything else is no
// journal of the page's: the page is refused and nothing else is opened for writing, let
// alone written or removed.
JournalStore::LeftOver JournalStore::markedLeftOver(const PageFile& page, const WriteMarker& marker,
                                                    Settling settling) {
    const std::string& journal = marker.journal;
    const std::uint64_t fileSystem = fileSystemOf(page);
    const std::string name = journalName(fileSystem, page.status.st_ino);
    const std::size_t slash = journal.find_last_of('/');
    if (journal.compare(slash + 1, std::string::npos, name) != 0)
        throw EFCreateError(page.path, cause::journalLost);
    UniqueFd folder = openStateFolderAt(journal.substr(0, slash));
    UniqueFd fd;
    struct stat st {};
    if (folder)
        fd.reset(
            ::openat(folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        throw EFCreateError(page.path, cause::journalLost);
    refuseIfHeld(fd.get(), page, settling);
    std::optional<JournalContent> content = readJournal(fd.get());
    JournaledFile now = journaledFileOf(page.file.get(), page.status, fileSystem);
    if (!isStillNamed(folder.get(), fd.get(), name) || !content || content->firstFormat ||
        content->nonce != marker.nonce || !content->page.isSameFile(now))
        throw EFCreateError(page.path, cause::journalLost);
    // A copy of the file system, mounted beside the original, carries the original's mark:
    // its journal is the original's to use, and the copy's page waits, untouched.
    if (isJournalOfAnotherCopy(content->page, page.status.st_dev))
        throw EFCreateError(page.path, cause::cutShort);
    folders_.push_back(std::move(folder));
    return {folders_.size() - 1, name, std::move(fd), std::move(content), now, true};
}

void JournalStore::remove(PageFile& page, LeftOver& journal) {
    const bool markGone = !journal.marked || removeWriteMarker(page.file.get());
    if (journal.marked)
        ::fstat(page.file.get(), &page.status);
    if (markGone)
        ::unlinkat(folders_[journal.folder].get(), journal.name.c_str(), 0);
    for (auto [at, end] = names_.equal_range(journal.name); at != end; ++at)
        if (at->second == journal.folder) {
            names_.erase(at);
            break;
        }
    journal.fd.reset();
}
