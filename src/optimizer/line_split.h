#pragma once

#include <cstddef>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The first CR or LF in [cursor, end), or end. Pages are scanned sixteen bytes at a time:
// this search is most of the cost of splitting a large page.
inline const char* findLineBreak(const char* cursor, const char* end) {
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - cursor >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cursor));
        const int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (hits != 0)
            return cursor + __builtin_ctz(static_cast<unsigned>(hits));
        cursor += 16;
    }
#endif
    while (cursor != end && *cursor != '\r' && *cursor != '\n')
        ++cursor;
    return cursor;
}

// Splits text into lines: CR LF, a lone CR and a lone LF each end one line (so LF CR ends
// two), a break at the very end adds no empty line.
// Calls onLine(line) for every line in order, line being a view into text.
template <class OnLine> void splitLines(std::string_view text, OnLine&& onLine) {
    const char* cursor = text.data();
    const char* const end = cursor + text.size();
    while (cursor != end) {
        const char* const stop = findLineBreak(cursor, end);
        onLine(std::string_view(cursor, static_cast<std::size_t>(stop - cursor)));
        cursor = stop;
        if (cursor != end && *cursor == '\r')
            ++cursor;
        if (cursor != end && *cursor == '\n')
            ++cursor;
    }
}
