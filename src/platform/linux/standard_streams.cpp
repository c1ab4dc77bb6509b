#include "platform/standard_streams.h"

#include "base/errors.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool isTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) == 1;
}

namespace {

std::string readToEnd(int fd, const std::string& name) {
    std::string bytes;
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EReadError(name, causeText(errno));
        if (got == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace

std::string readStandardInput() {
    return readToEnd(STDIN_FILENO, "standard input");
}

std::string readListFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError(path, causeText(errno));
    try {
        std::string bytes = readToEnd(fd, path);
        ::close(fd);
        return bytes;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

namespace {

// A standard stream that was closed at the start stays unusable, yet its number is taken:
// otherwise the first page or temporary file the run opens would get it, and the report
// meant for standard output would be written into that file. /dev/null opened the other
// way round fails every use of the stream with EBADF, as a closed one does.
void occupyIfClosed(int stream, int oppositeMode) {
    if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF)
        return;
    const int fd = ::open("/dev/null", oppositeMode | O_CLOEXEC);
    if (fd >= 0 && fd != stream) {
        ::dup2(fd, stream);
        ::close(fd);
    }
}

} // namespace

void prepareProcess() {
    occupyIfClosed(STDIN_FILENO, O_WRONLY);
    occupyIfClosed(STDOUT_FILENO, O_RDONLY);
    occupyIfClosed(STDERR_FILENO, O_RDONLY);
    std::signal(SIGXFSZ, SIG_IGN);
}
