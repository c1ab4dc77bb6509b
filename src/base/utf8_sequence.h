#pragma once

#include <cstddef>
#include <string_view>

// The length of the valid UTF-8 sequence at the start of text (1 for an ASCII byte), or 0
// where the bytes are no part of UTF-8: a stray byte, a cut-short or overlong sequence, a
// surrogate, a value past U+10FFFF.
std::size_t validSequenceLength(std::string_view text);

// The code point of one valid UTF-8 sequence.
char32_t codePoint(std::string_view sequence);
