#pragma once

#include <string>
#include <string_view>

inline bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Only "A" to "Z" become "a" to "z"; every other byte stays, so a UTF-8 text keeps its
// other letters as they are, whatever the locale.
inline std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}
