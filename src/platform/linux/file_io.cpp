#include "platform/linux/file_io.h"

#include "base/errors.h"
#include "base/nul_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

SystemResult writeAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t put = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (put < 0 && errno == EINTR)
            continue;
        if (put == 0)
            return systemError(ENOSPC);
        if (put < 0)
            return lastSystemError();
        bytes.remove_prefix(static_cast<std::size_t>(put));
        offset += put;
    }
    return {};
}

SystemResult overwriteWhole(int fd, std::string_view bytes) {
    if (const SystemResult failure = writeAll(fd, bytes, 0))
        return failure;
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fdatasync(fd) != 0)
        return lastSystemError();
    return {};
}

namespace {

// Pieces small enough that a NUL byte (a sparse file of gigabytes, a binary) is met before
// much memory is used, large enough that a large page needs only a few reads.
constexpr std::size_t chunkSize = std::size_t(8) << 20;

std::uintptr_t address(const char* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// A large page is read into memory backed by huge pages, each chunk put in place in one go
// just before it is read: faulting it in one small page at a time costs more than reading
// the file itself. Only advice: where the system declines, the read goes on as usual.
void adviseHugePages([[maybe_unused]] char* data, [[maybe_unused]] std::size_t size) {
#ifdef MADV_HUGEPAGE
    if (size < chunkSize)
        return;
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    const std::uintptr_t begin = (address(data) + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (address(data) + size) & ~(hugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

void populate([[maybe_unused]] char* data, [[maybe_unused]] std::size_t size) {
#ifdef MADV_POPULATE_WRITE
    if (size < chunkSize)
        return;
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (address(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (address(data) + size) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

// Reads up to size bytes into data; gives how many arrived (0 at the end of the file).
std::size_t readSome(int fd, char* data, std::size_t size, const std::string& path, NulBytes nul) {
    while (true) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EReadError(path, causeText(errno));
        const auto count = static_cast<std::size_t>(got);
        if (nul == NulBytes::Refused)
            refuseNulBytes({data, count}, path);
        return count;
    }
}

} // namespace

std::string readExpected(int fd, std::size_t expectedSize, const std::string& path, NulBytes nul) {
    std::string bytes;
    // Room behind the bytes for the line breaks the pass lengthens (a lone LF becomes CR LF):
    // the pass joins the lines inside this one buffer. Room never written costs no memory.
    bytes.reserve(expectedSize + expectedSize / 8 + 64);
    adviseHugePages(bytes.data(), expectedSize);
    std::size_t done = 0;
    while (done < expectedSize) {
        const std::size_t chunk = std::min(chunkSize, expectedSize - done);
        bytes.resize(done + chunk);
        populate(bytes.data() + done, chunk);
        const std::size_t got = readSome(fd, bytes.data() + done, chunk, path, nul);
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

std::string readToEnd(int fd, std::size_t expectedSize, const std::string& path, NulBytes nul) {
    std::string bytes = readExpected(fd, expectedSize, path, nul);
    if (bytes.size() < expectedSize)
        return bytes;
    // Whatever another program appended since the file was opened belongs to it as well.
    char tail[1 << 16];
    while (const std::size_t got = readSome(fd, tail, sizeof tail, path, nul))
        bytes.append(tail, got);
    return bytes;
}

SystemResult lastSystemError() {
    return systemError(errno);
}

SystemResult systemError(int code) {
    return {code, std::generic_category()};
}

std::string causeOf(SystemResult result) {
    return result.category() == platformCategory() ? result.message() : causeText(result.value());
}
