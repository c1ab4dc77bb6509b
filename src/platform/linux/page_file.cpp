#include "platform/linux/page_file.h"

#include "base/causes.h"
#include "base/errors.h"
#include "platform/linux/file_io.h"
#include "platform/linux/folder.h"
#include "platform/linux/path_walk.h"
#include "platform/shared/save_batch_state.h"
#include "platform/shared/system_types.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

UniqueFd openForReading(int folder, const std::string& name) {
    return UniqueFd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

void takeStatus(PageFile& page) {
    if (::fstat(page.file.get(), &page.status) != 0)
        throw EFOpenError(page.path, causeText(errno));
    if (!S_ISREG(page.status.st_mode))
        throw EFOpenError(page.path, cause::notARegularFile);
}

// A name that is a link: its chain is walked under the link rule, and the file it leads to
// is opened from the folder that holds that file.
void openLinkedFile(PageFile& page, int folder, const std::string& name) {
    Reached reached = walkPath(folder, name);
    if (!S_ISREG(reached.status.st_mode))
        throw EFOpenError(page.path, cause::notARegularFile);
    page.folder = std::move(reached.folder);
    page.name = std::move(reached.name);
    page.folderTakesNoRenames = takesNoRenames(page.folder.get());
    page.file = openForReading(page.folder.get(), page.name);
    if (!page.file)
        throw EFOpenError(page.path, causeText(errno));
    takeStatus(page);
    if (!identityOf(page.status).isSameFile(identityOf(reached.status)))
        throw EFOpenError(page.path, cause::changedMeanwhile);
}

} // namespace

// The name is opened itself first, without following it: a link is walked under the link
// rule (openLinkedFile).
bool findPage(PageFile& page, const PageLocation& where) {
    const Folder& folder = *where.folder;
    page.file = openForReading(folder.fd.get(), where.name);
    if (page.file) {
        page.folder.reset(::fcntl(folder.fd.get(), F_DUPFD_CLOEXEC, 0));
        page.name = where.name;
        page.folderTakesNoRenames = folder.takesNoRenames;
        takeStatus(page);
        return true;
    }
    if (errno == ENOENT)
        return false;
    if (errno != ELOOP) {
        const int failure = errno;
        throw EFOpenError(page.path, refusedForWantOfSearch(folder.fd.get(), failure)
                                         ? cause::folderNotSearchable
                                         : causeText(failure));
    }
    try {
        openLinkedFile(page, folder.fd.get(), where.name);
    } catch (const WalkError& error) {
        if (error.failure() == std::errc::no_such_file_or_directory)
            return false;
        throwUnreachablePage(page.path, error);
    }
    return true;
}

void holdAgainstWriters(const PageFile& page) {
    holdAgainstWriters(page.file.get(), page.path);
}

void holdAgainstWriters(int fd, const std::string& path) {
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        throw EFOpenError(path, errno == EWOULDBLOCK ? cause::beingWritten : causeText(errno));
}

std::string readFromStart(const PageFile& page, NulBytes nul) {
    if (::lseek(page.file.get(), 0, SEEK_SET) != 0)
        throw EReadError(page.path, causeText(errno));
    return readExpected(page.file.get(), static_cast<std::size_t>(page.status.st_size), page.path,
                        nul);
}

SystemResult takeStatusAfresh(PageFile& page) {
    return ::fstat(page.file.get(), &page.status) == 0 ? SystemResult() : lastSystemError();
}

namespace {

// The page is fingerprinted in pieces of this size, so that it can be read again one piece
// at a time: a large page is not held twice.
constexpr std::size_t pieceSize = std::size_t(1) << 20;

std::uint64_t withPiece(std::uint64_t fingerprint, std::string_view piece) {
    constexpr std::uint64_t prime = 0x100000001b3;
    return (fingerprint ^ std::hash<std::string_view>{}(piece)) * prime;
}

std::uint64_t fingerprintOf(std::string_view bytes) {
    std::uint64_t fingerprint = 0;
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize)
        fingerprint = withPiece(fingerprint, bytes.substr(at, pieceSize));
    return fingerprint;
}

// Whether the page read again, piece by piece, is whole and has the fingerprint. Throws
// EReadError.
bool readAgainHas(const PageFile& page, std::uint64_t expected) {
    if (::lseek(page.file.get(), 0, SEEK_SET) != 0)
        throw EReadError(page.path, causeText(errno));
    std::uint64_t fingerprint = 0;
    for (auto left = static_cast<std::size_t>(page.status.st_size); left > 0;) {
        const std::size_t size = std::min(pieceSize, left);
        const std::string piece = readExpected(page.file.get(), size, page.path, NulBytes::Kept);
        if (piece.size() != size)
            return false;
        fingerprint = withPiece(fingerprint, piece);
        left -= size;
    }
    return fingerprint == expected;
}

// The change time is the one to ask, as no program can set it. Once the clock is past the
// page's cut (two seconds, a tick, and the second that whole seconds drop: four) when the
// page is read, no later write can get its time. A change time without nanoseconds is a
// whole-second file system's at any age (a stamp to the nanosecond falls on a whole second
// once in a billion), whose clock may be another machine's, a server's that lags this one.
bool timesMayHideAWrite(const struct stat& status) {
    constexpr std::int64_t pastEveryCut = 4; // seconds
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return status.st_ctim.tv_nsec == 0 || now.tv_sec - status.st_ctim.tv_sec < pastEveryCut;
}

} // namespace

void takeFingerprint(PageFile& page, std::string_view bytes) {
    page.fingerprint.reset();
    if (timesMayHideAWrite(page.status))
        page.fingerprint = fingerprintOf(bytes);
}

bool holdsWhatWasRead(const PageFile& page) {
    if (!page.fingerprint)
        return true;
    try {
        return readAgainHas(page, *page.fingerprint);
    } catch (const EReadError&) {
        return false;
    }
}
