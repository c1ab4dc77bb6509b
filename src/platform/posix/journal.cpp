#include "platform/posix/journal.h"

#include "base/causes.h"
#include "base/errors.h"
#include "platform/posix/folder_entries.h"
#include "platform/posix/read_to_end.h"
#include "platform/posix/replacement.h"
#include "platform/posix/state_folder.h"
#include "platform/posix/write_all.h"
#include "platform/shared/leftover_names.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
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

bool writeJournal(int fd, int folder, const JournalContent& header, std::string_view oldBytes,
                  std::string_view newBytes) {
    const std::string start =
        journalStart(header.volume, header.file, header.name, oldBytes, newBytes);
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

JournalStore::Journal::~Journal() {
    discard();
}

void JournalStore::Journal::discard() {
    if (fd_)
        ::unlinkat(folder_.get(), name_.c_str(), 0);
    fd_.reset();
}

void JournalStore::Journal::keep() {
    fd_.reset();
}

JournalStore::Journal JournalStore::begin(const std::string& path, const FileIdentity& file,
                                          std::string_view oldBytes, std::string_view newBytes) {
    UniqueFd folder = openStateFolder(StateFolder::Created);
    if (!folder)
        throw EFCreateError(path, cause::noStateFolder);
    const std::string journalFile = journalName(file.volume, file.file);
    UniqueFd fd;
    if (const int failure = createLocked(folder.get(), journalFile, fd); failure == EEXIST)
        throw EFCreateError(path, cause::saveUnderWay);
    else if (failure != 0)
        throw EWriteError(path, cause::ofItsJournal(causeText(failure)));
    const JournalContent header{file.volume, file.file, path, {}, {}};
    if (!writeJournal(fd.get(), folder.get(), header, oldBytes, newBytes)) {
        const int failure = errno;
        ::unlinkat(folder.get(), journalFile.c_str(), 0);
        throw EWriteError(path, causeText(failure));
    }
    return Journal(std::move(folder), journalFile, std::move(fd));
}

std::optional<JournalStore::LeftOver> JournalStore::leftOverOf(const FileIdentity& file) {
    if (!listed_) {
        listed_ = true;
        folder_ = openStateFolder(StateFolder::Existing);
        if (const FolderEntries entries =
                folder_ ? openFolderEntries(folder_.get()) : FolderEntries(nullptr, ::closedir))
            forEachEntry(entries.get(), [this](const dirent& entry) {
                if (isJournalFileName(entry.d_name))
                    names_.insert(entry.d_name);
            });
    }
    // Almost always none: the page costs no name of its own then.
    if (names_.empty())
        return std::nullopt;
    const std::string name = journalName(file.volume, file.file);
    if (names_.count(name) == 0)
        return std::nullopt;
    UniqueFd fd(
        ::openat(folder_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !lockAsOwnName(folder_.get(), fd.get(), name))
        return std::nullopt;
    std::optional<JournalContent> content = readJournal(fd.get());
    LeftOver journal{name, std::move(fd), std::move(content)};
    if (journal.content &&
        (journal.content->volume != file.volume || journal.content->file != file.file))
        journal.content.reset();
    return journal;
}

void JournalStore::remove(LeftOver& journal) {
    ::unlinkat(folder_.get(), journal.name.c_str(), 0);
    names_.erase(journal.name);
    journal.fd.reset();
}
