/*
 * Refuses any text that holds a NUL, found by one memchr over every byte.
 */
#include "base/nul_bytes.h"

#include "base/errors.h"

#include <cstring>

void refuseNulBytes(std::string_view bytes, const std::string& source) {
    if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr)
        throw ENulByteError(source);
}
