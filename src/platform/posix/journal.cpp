#include "platform/posix/journal.h"

#include "base/errors.h"
#include "platform/posix/leftovers.h"
#include "platform/posix/read_to_end.h"
#include "platform/posix/replacement.h"
#include "platform/posix/state_folder.h"
#include "platform/posix/write_all.h"
#include "platform/save_batch.h"
#include "platform/shared/journal_format.h"
#include "platform/shared/leftover_names.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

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

// A journal that a clean-up may use: the running user's own, held by nobody, and still the
// file under its name once locked.
bool takeLeftOver(int folder, const std::string& name, int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           lockAsOwnName(folder, fd, name);
}

// Writes the journal's new bytes over a page that a killed write left partly written.
// Gives whether the journal is settled: the page is complete, or another program has
// written it since.
bool replay(PageFile& page, const JournalContent& journal) {
    const UniqueFd writer(::openat(page.folder.get(), page.name.c_str(),
                                   O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!writer)
        return false;
    if (::flock(page.file.get(), LOCK_EX | LOCK_NB) != 0) {
        // A lock that cannot be converted is gone: the shared one is taken again.
        ::flock(page.file.get(), LOCK_SH | LOCK_NB);
        return false;
    }
    const std::string now = rereadPage(page);
    if (now != journal.newBytes && isPartlyWritten(now, journal.oldBytes, journal.newBytes) &&
        !overwriteWhole(writer.get(), journal.newBytes))
        throw EWriteError(page.path, causeText(errno));
    ::lseek(page.file.get(), 0, SEEK_SET);
    ::fstat(page.file.get(), &page.status);
    ::flock(page.file.get(), LOCK_SH | LOCK_NB);
    return true;
}

bool completeFrom(int folder, PageFile& page) {
    const std::string name = journalName(page.status.st_dev, page.status.st_ino);
    const UniqueFd fd(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd || !takeLeftOver(folder, name, fd.get()))
        return false;
    const std::optional<JournalContent> journal = readJournal(fd.get());
    const bool forThisPage =
        journal && journal->volume == page.status.st_dev && journal->file == page.status.st_ino;
    if (!forThisPage || replay(page, *journal))
        ::unlinkat(folder, name.c_str(), 0);
    return true;
}

} // namespace

Journal Journal::keep(const PageFile& page, std::string_view oldBytes, std::string_view newBytes) {
    Journal journal;
    journal.name_ = journalName(page.status.st_dev, page.status.st_ino);
    int failure = journal.create(page.folder.get());
    if (failure == EACCES || failure == EPERM || failure == EROFS) {
        const UniqueFd state = openStateFolder(StateFolder::Created);
        failure = state ? journal.create(state.get()) : errno;
    }
    if (failure == EEXIST)
        throw EFCreateError(page.path, "another save of it is under way");
    if (failure != 0)
        throw EWriteError(page.path, "its journal: " + causeText(failure));
    if (!journal.write(page, oldBytes, newBytes)) {
        const int writeFailure = errno;
        journal.discard();
        throw EWriteError(page.path, causeText(writeFailure));
    }
    return journal;
}

int Journal::create(int folder) {
    // A clean-up may hold a freshly made journal for a moment (it finds it empty and
    // removes it): then the name is free again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        fd_.reset(::openat(folder, name_.c_str(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd_)
            return errno;
        if (lockAsOwnName(folder, fd_.get(), name_)) {
            folder_.reset(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
            return 0;
        }
        fd_.reset();
        ::usleep(1000);
    }
    return EEXIST;
}

bool Journal::write(const PageFile& page, std::string_view oldBytes, std::string_view newBytes) {
    const std::string start =
        journalStart(page.status.st_dev, page.status.st_ino, page.name, oldBytes, newBytes);
    off_t at = 0;
    for (const std::string_view part : {std::string_view(start), oldBytes, newBytes}) {
        if (!writeAll(fd_.get(), part, at))
            return false;
        at += static_cast<off_t>(part.size());
    }
    if (::fdatasync(fd_.get()) != 0)
        return false;
    // The journal's name must last through a crash as well; a folder that cannot be opened
    // for this leaves that to the file system.
    if (const UniqueFd folder(::openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        folder)
        ::fsync(folder.get());
    return true;
}

void Journal::discard() {
    ::unlinkat(folder_.get(), name_.c_str(), 0);
    fd_.reset();
}

int StateFolderJournals::folderHolding(dev_t device, ino_t inode) {
    if (!listed_) {
        listed_ = true;
        folder_ = openStateFolder(StateFolder::Existing);
        if (folder_)
            for (std::string& name : listLeftovers(folder_.get()).journals)
                names_.insert(std::move(name));
    }
    return names_.count(journalName(device, inode)) > 0 ? folder_.get() : -1;
}

void completeInterruptedWrite(PageFile& page, StateFolderJournals& stateFolder) {
    if (completeFrom(page.folder.get(), page))
        return;
    if (const int state = stateFolder.folderHolding(page.status.st_dev, page.status.st_ino);
        state >= 0)
        completeFrom(state, page);
}

std::string pageOfLeftOverJournal(int folder, const std::string& journal) {
    const UniqueFd fd(
        ::openat(folder, journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd || !takeLeftOver(folder, journal, fd.get()))
        return {};
    const std::optional<JournalContent> content = readJournal(fd.get());
    if (!content) {
        ::unlinkat(folder, journal.c_str(), 0);
        return {};
    }
    return content->name;
}

void completeInterruptedWrite(PageFile& page, SaveBatch& saves) {
    completeInterruptedWrite(page, saves.stateFolderJournals());
}
