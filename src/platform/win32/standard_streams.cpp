#include "platform/standard_streams.h"

#include "base/errors.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

// The streams are read and written as bytes: in text mode the C library would turn each
// LF into CR LF and stop at a Ctrl-Z.

std::string readStandardInput() {
    _setmode(_fileno(stdin), _O_BINARY);
    std::string bytes;
    char buffer[1 << 16];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin))
        bytes.append(buffer, got);
    if (std::ferror(stdin))
        throw EReadError("standard input", causeText(errno));
    return bytes;
}

void writeStandardOutput(const std::string& bytes) {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0)
        throw EWriteError("standard output", causeText(errno));
}

// A write past a file-size limit fails with an error on Windows already.
void failWritesAtFileSizeLimit() {}
