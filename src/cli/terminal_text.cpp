#include "cli/terminal_text.h"

#include "base/utf8_sequence.h"
#include "platform/folder_path.h"

#include <cstdio>

namespace {

// The marks, embeddings, overrides and isolates of the bidirectional algorithm: printed as
// they are, they would reorder the rest of the line, so that a name could show as another
// (a page "a" U+202E "txt.htm" as "amth.txt").
bool isBidiControl(char32_t c) {
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The length of the UTF-8 sequence of a printable character at the start of text, or 0:
// control bytes, C1 controls (U+0080 to U+009F) and the bidirectional controls are not.
std::size_t printableSequenceLength(std::string_view text) {
    const std::size_t length = validSequenceLength(text);
    if (length == 0)
        return 0;
    const char32_t code = codePoint(text.substr(0, length));
    const bool control = code < 0x20 || (code >= 0x7f && code < 0xa0);
    return control || isBidiControl(code) ? 0 : length;
}

std::string escapedByte(unsigned char byte) {
    switch (byte) {
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default: {
        char octal[5];
        std::snprintf(octal, sizeof octal, "\\%03o", byte);
        return octal;
    }
    }
}

// A backslash is escaped so that an escape cannot be forged by a name. Where it separates
// folders (Windows), no name can hold one, and it stays as it is.
bool isEscapedBackslash(char byte) {
    return byte == '\\' && folderSeparator != '\\';
}

} // namespace

std::string escapedForTerminal(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length =
            isEscapedBackslash(text.front()) ? 0 : printableSequenceLength(text);
        if (length == 0) {
            escaped += escapedByte(static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
        } else {
            escaped.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return escaped;
}
