#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Splits text into lines: CR LF, a lone CR and a lone LF each end one line (so LF CR ends
// two), a break at the very end adds no empty line, and the text ends at its first NUL.
// Calls onLine(offset, length, endedByCrLf) for every line in order and returns the number
// of bytes before the first NUL.
template <class OnLine> std::size_t splitLines(std::string_view text, OnLine&& onLine) {
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        text = text.substr(0, static_cast<const char*>(nul) - text.data());
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* cursor = begin;
    while (cursor != end) {
        const char* stop = cursor;
        while (stop != end && *stop != '\r' && *stop != '\n')
            ++stop;
        const char* next = stop;
        if (next != end && *next == '\r')
            ++next;
        const bool crLf = next != end && *next == '\n' && next != stop;
        if (next != end && *next == '\n')
            ++next;
        onLine(static_cast<std::size_t>(cursor - begin), static_cast<std::size_t>(stop - cursor),
               crLf);
        cursor = next;
    }
    return text.size();
}
