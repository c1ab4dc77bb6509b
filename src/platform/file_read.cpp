#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/save_batch.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

bool fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

struct OpenedFile {
    UniqueFd fd;
    std::size_t size;
};

// A shared lock stands for "read sharing only": it cannot be taken while a writer holds
// an exclusive one, and it keeps a writer from taking one while the file is read.
OpenedFile openSharedForReading(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EFOpenError(path);
    // A file whose new content still waits in the open batch is completed first and read
    // anew: a file listed twice is read the second time with its first pass done.
    SaveBatch* const batch = SaveBatch::current();
    if (batch != nullptr && batch->isWaiting(st.st_dev, st.st_ino)) {
        fd.reset();
        batch->commit();
        return openSharedForReading(path);
    }
    if (::flock(fd.get(), LOCK_SH | LOCK_NB) != 0)
        throw EFOpenError(path);
    return {std::move(fd), static_cast<std::size_t>(st.st_size)};
}

// A large page is read into memory that is backed by huge pages and put in place in one
// go: faulting it in one small page at a time costs more than reading the file itself.
// Only advice: where the system declines, the read goes on as usual.
void prepareForLargeRead(char* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::size_t largeRead = std::size_t(8) << 20;
    if (size < largeRead)
        return;
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t hugeBegin = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t hugeEnd = (begin + size) & ~(hugePage - 1);
    if (hugeEnd > hugeBegin)
        ::madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t pageBegin = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t pageEnd = (begin + size) & ~(page - 1);
    if (pageEnd > pageBegin)
        ::madvise(reinterpret_cast<void*>(pageBegin), pageEnd - pageBegin, MADV_POPULATE_WRITE);
#endif
#else
    (void)data;
    (void)size;
#endif
}

} // namespace

std::string readWholeFile(const std::string& path) {
    const auto [fd, size] = openSharedForReading(path);
    std::string bytes;
    // Room behind the bytes for the line breaks the pass lengthens (a lone LF becomes CR LF):
    // the pass joins the lines inside this one buffer. Room never written costs no memory.
    bytes.reserve(size + size / 8 + 64);
    prepareForLargeRead(bytes.data(), size);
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
