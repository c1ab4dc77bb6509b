#pragma once

#include <string_view>

// Every byte from 1 to 32 is blank: the space, the tab and the other control bytes.
// The no-break space (160) is not, nor NUL, which no page holds and which stands for a
// kept range while the clean-ups run.
constexpr bool isBlankByte(char c) {
    return static_cast<unsigned char>(c - 1) < 32;
}

constexpr std::string_view trimBlankBytes(std::string_view line) {
    while (!line.empty() && isBlankByte(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && isBlankByte(line.back()))
        line.remove_suffix(1);
    return line;
}

constexpr bool isBlankLine(std::string_view line) {
    return trimBlankBytes(line).empty();
}
