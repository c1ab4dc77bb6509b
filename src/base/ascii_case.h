#pragma once

#include <string>
#include <string_view>

inline bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Only "A" to "Z" become "a" to "z"; every other byte stays, so a UTF-8 text keeps its
// other letters as they are, whatever the locale.
constexpr char lowerAsciiByte(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char upperAsciiByte(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lowerAsciiByte(c);
    return out;
}
