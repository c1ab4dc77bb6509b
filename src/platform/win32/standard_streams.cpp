#include "platform/standard_streams.h"

#include "base/errors.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

std::string readStandardInput() {
    std::string bytes;
    char buffer[1 << 16];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin))
        bytes.append(buffer, got);
    if (std::ferror(stdin))
        throw EReadError("standard input", causeText(errno));
    return bytes;
}

// A write past a file-size limit fails with an error on Windows already. The streams are
// switched to bytes: in text mode the C library would turn each LF into CR LF and stop
// reading at a Ctrl-Z.
void prepareProcess() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
