#include "platform/linux/page_fingerprint.h"

#include "base/errors.h"
#include "platform/linux/read_to_end.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <unistd.h>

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
