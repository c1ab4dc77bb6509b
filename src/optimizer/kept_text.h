#pragma once

#include "optimizer/kept_ranges.h"

#include <span>
#include <string>
#include <string_view>

// The clean-ups leave kept ranges alone by never seeing them: each stands in the text they
// work on as one NUL byte. No page holds a NUL (pages that do are refused), the clean-ups
// take NUL for a byte that is not blank, and no comment, line break or blank run holds
// one, so every stand-in comes through in its place and in order.
std::string withStandIns(std::string_view page, std::span<const KeptRange> kept);

// The cleaned text, whose lines end in lineBreak, with each stand-in replaced by its range
// of page. A range kept up to the page's end (an unclosed <pre>, <plaintext>) gets no line
// break after it: that would be one more line of its text. Throws std::logic_error when
// the stand-ins are not the ranges' number.
std::string withKeptRangesBack(std::string_view cleaned, std::string_view page,
                               std::span<const KeptRange> kept, std::string_view lineBreak);
