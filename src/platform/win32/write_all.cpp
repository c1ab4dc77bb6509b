/*
 * Writes a buffer with WriteFile in pieces of at most 8 MiB, advancing by the count each call
 * reports. overwriteWhole rewinds the file, writes the buffer, truncates the file there and
 * flushes it.
 */
#include "platform/win32/write_all.h"

#include <algorithm>

namespace {

// WriteFile takes its length as a DWORD; pieces keep each call short.
constexpr std::size_t pieceSize = std::size_t{8} << 20;

} // namespace

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto piece = static_cast<DWORD>(std::min(bytes.size(), pieceSize));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), piece, &written, nullptr))
            return false;
        // Advancing by written rather than by piece resends any part that a call did not take.
        bytes.remove_prefix(written);
    }
    return true;
}

bool overwriteWhole(HANDLE file, std::string_view bytes) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return false;
    return writeAll(file, bytes) && SetEndOfFile(file) && FlushFileBuffers(file);
}
