/*
 * Writes bytes to standard output and flushes; a shortfall in either raises EWriteError with
 * errno's text.
 */
#include "base/errors.h"
#include "platform/standard_streams.h"

#include <cerrno>
#include <cstdio>

void writeStandardOutput(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0)
        throw EWriteError("standard output", causeText(errno));
}
