#pragma once

#include "optimizer/kept_ranges.h"

#include <span>
#include <string>
#include <string_view>

// The clean-ups leave kept ranges alone by never seeing them: each range's bytes become NUL
// bytes where they stand, as many as it holds, and wait aside until the clean-ups are done.
// No page holds a NUL (pages that do are refused), the clean-ups take NUL for a byte that is
// not blank, and no comment, line break or blank run holds one, so every range's NULs come
// through together, in their place and in order. The page is edited where it lies: a large
// page costs its own size and its kept bytes, not a second copy of itself.

// Turns every range of page into NUL bytes; gives the ranges' bytes, one after the other.
std::string takeKeptText(std::string& page, std::span<const KeptRange> kept);

// Puts the bytes that takeKeptText gave back into the cleaned text, whose lines end in
// lineBreak: each range's NULs, in order, take its bytes again. A range kept up to the page's
// end (an unclosed <pre>, <plaintext>) gets no line break after it: that would be one more
// line of its text. Throws std::logic_error when the NULs are not the ranges' own.
void putKeptTextBack(std::string& cleaned, std::string_view keptText,
                     std::span<const KeptRange> kept, std::size_t pageSize,
                     std::string_view lineBreak);
