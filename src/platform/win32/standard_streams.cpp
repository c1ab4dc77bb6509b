#include "platform/standard_streams.h"

#include "base/errors.h"
#include "platform/win32/long_path.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

bool isTerminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

namespace {

std::string readToEnd(std::FILE* stream, const std::string& name) {
    std::string bytes;
    char buffer[1 << 16];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, stream))
        bytes.append(buffer, got);
    if (std::ferror(stream))
        throw EReadError(name, causeText(errno));
    return bytes;
}

} // namespace

std::string readStandardInput() {
    return readToEnd(stdin, "standard input");
}

std::string readListFile(const std::string& path) {
    std::FILE* const file = _wfopen(toUtf16(path).c_str(), L"rb");
    if (file == nullptr)
        throw EFOpenError(path, causeText(errno));
    try {
        std::string bytes = readToEnd(file, path);
        std::fclose(file);
        return bytes;
    } catch (...) {
        std::fclose(file);
        throw;
    }
}

// A write past a file-size limit fails with an error on Windows already. The streams are
// switched to bytes: in text mode the C library would turn each LF into CR LF and stop
// reading at a Ctrl-Z.
void prepareProcess() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
