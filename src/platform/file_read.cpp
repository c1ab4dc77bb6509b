#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/save_batch.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

bool fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// A shared lock stands for "read sharing only": it cannot be taken while a writer holds
// an exclusive one, and it keeps a writer from taking one while the file is read.
UniqueFd openSharedForReading(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd || ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0)
        throw EFOpenError(path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EFOpenError(path);
    return fd;
}

std::size_t sizeOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw EReadError();
    return static_cast<std::size_t>(st.st_size);
}

// A file whose new content still waits in the open batch is completed first: a file listed
// twice is read the second time with its first pass done.
void completeWaitingSave(const std::string& path) {
    SaveBatch* const batch = SaveBatch::current();
    struct stat st {};
    if (batch != nullptr && ::stat(path.c_str(), &st) == 0)
        batch->commitIfWaiting(st.st_dev, st.st_ino);
}

} // namespace

std::string readWholeFile(const std::string& path) {
    completeWaitingSave(path);
    const UniqueFd fd = openSharedForReading(path);
    const std::size_t size = sizeOf(fd.get());
    std::string bytes;
    // Room for the CR LF that the pass adds after a last line without a break.
    bytes.reserve(size + 2);
    bytes.resize(size);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw EReadError();
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}
