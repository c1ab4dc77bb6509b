/*
 * Reads an open file from byte zero into a string sized in advance, in pieces of at most 8 MiB,
 * and checks each piece for NUL bytes as it arrives when they are refused.
 */
#include "platform/win32/read_from_start.h"

#include "base/errors.h"
#include "base/nul_bytes.h"
#include "platform/win32/cause_text.h"

#include <algorithm>

namespace {

// Pieces small enough that a NUL byte (a sparse file of gigabytes, a binary) is met before
// much is read.
constexpr DWORD pieceSize = DWORD{8} << 20;

} // namespace

std::string readFromStart(HANDLE file, std::size_t expectedSize, const std::string& path,
                          NulBytes nul) {
    // The pointer goes back to the start first, because the handle may already have been read
    // from.
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        throw EReadError(path, win32CauseText(GetLastError()));
    std::string bytes(expectedSize, '\0');
    std::size_t got = 0;
    while (got < expectedSize) {
        // min keeps each request within a DWORD: for 20 MiB, the requests are 8, 8 and 4 MiB.
        const auto want = static_cast<DWORD>(std::min<std::size_t>(expectedSize - got, pieceSize));
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + got, want, &read, nullptr))
            throw EReadError(path, win32CauseText(GetLastError()));
        if (read == 0)
            break;
        if (nul == NulBytes::Refused)
            refuseNulBytes({bytes.data() + got, read}, path);
        got += read;
    }
    // A zero-byte read, at end of file, leaves the string cut to what arrived.
    bytes.resize(got);
    return bytes;
}
