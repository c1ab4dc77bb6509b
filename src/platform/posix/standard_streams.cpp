/*
 * Reads all of standard input into memory, and makes a write past the file-size limit fail with an
 * error instead of ending the process by signal.
 */
#include "platform/standard_streams.h"

#include "base/errors.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

std::string readStandardInput() {
    std::string bytes;
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // A read cut short by a signal is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EReadError("standard input", causeText(errno));
        if (got == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

void prepareProcess() {
    std::signal(SIGXFSZ, SIG_IGN);
}
