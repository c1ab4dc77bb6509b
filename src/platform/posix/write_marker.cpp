#include "platform/posix/write_marker.h"

#include "base/causes.h"
#include "base/errors.h"

#include <cerrno>
#include <charconv>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Copies of the page (a backup, a save through a new file) never take it: see
// copyAttributesAndAcl.
constexpr const char* attributeName = "user.brisklet.journal";

// The longest mark read: a uid and a path.
constexpr std::size_t mostBytes = 4096 + 32;

bool takesNoUserAttributes(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP || error == EPERM;
}

} // namespace

bool markWriteInPlace(int fd, const WriteMarker& marker, const std::string& path) {
    const std::string text = std::to_string(marker.owner) + " " + marker.journal;
    if (::fsetxattr(fd, attributeName, text.data(), text.size(), 0) != 0) {
        if (takesNoUserAttributes(errno))
            return false;
        throw EWriteError(path, cause::ofItsMarker(causeText(errno)));
    }
    // The mark must be on the disk before the first byte it answers for.
    if (::fsync(fd) != 0)
        throw EWriteError(path, cause::ofItsMarker(causeText(errno)));
    return true;
}

std::optional<WriteMarker> writeMarkerOf(int fd) {
    std::string text(mostBytes, '\0');
    const ssize_t size = ::fgetxattr(fd, attributeName, text.data(), text.size());
    if (size < 0)
        return errno == ENODATA || takesNoUserAttributes(errno)
                   ? std::nullopt
                   : std::optional<WriteMarker>(WriteMarker{static_cast<uid_t>(-1), {}});
    text.resize(static_cast<std::size_t>(size));
    WriteMarker marker{static_cast<uid_t>(-1), {}};
    const std::size_t space = text.find(' ');
    uid_t owner = 0;
    if (space == std::string::npos ||
        std::from_chars(text.data(), text.data() + space, owner).ptr != text.data() + space ||
        text.compare(space + 1, 1, "/") != 0)
        return marker;
    marker.owner = owner;
    marker.journal = text.substr(space + 1);
    return marker;
}

void removeWriteMarker(int fd) {
    ::fremovexattr(fd, attributeName);
}
