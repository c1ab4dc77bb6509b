#include "platform/linux/write_marker.h"

#include "base/causes.h"
#include "base/errors.h"

#include <cerrno>
#include <charconv>
#include <random>
#include <sys/xattr.h>
#include <unistd.h>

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
