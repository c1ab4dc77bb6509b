/*
 * Renders bytes for test failure messages. escaped quotes them and writes control and non-ASCII
 * bytes as escapes; firstDifference finds where two texts part and shows an escaped window of each
 * around that point.
 */
#include "support/escaped.h"

#include <algorithm>
#include <cstdio>

std::string escaped(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (byte < 32 || byte >= 127) {
            // "\xFF" and its NUL take five bytes, which fit in eight.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else
            out += c;
    }
    return out + "\"";
}

std::string firstDifference(std::string_view expected, std::string_view actual) {
    const auto [e, a] =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const auto at = static_cast<std::size_t>(e - expected.begin());
    // The window starts 80 bytes before the difference and takes up to 160 bytes, so a difference
    // at byte 200 shows bytes 120 to 279. The start is clamped to each text's size, so a shorter
    // text gives an empty window and substr does not throw.
    const std::size_t from = at < 80 ? 0 : at - 80;
    return "first difference at byte " + std::to_string(at) +
           "\nexpected: " + escaped(expected.substr(std::min(from, expected.size()), 160)) +
           "\nactual:   " + escaped(actual.substr(std::min(from, actual.size()), 160));
}
