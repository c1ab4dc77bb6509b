#include "cli/terminal_text.h"

#include "platform/folder_path.h"

#include <cstdio>

namespace {

// The code point of one valid UTF-8 sequence.
char32_t codePoint(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    char32_t code = sequence.size() == 1   ? lead
                    : sequence.size() == 2 ? lead & 0x1fu
                    : sequence.size() == 3 ? lead & 0x0fu
                                           : lead & 0x07u;
    for (const char byte : sequence.substr(1))
        code = (code << 6) | (static_cast<unsigned char>(byte) & 0x3fu);
    return code;
}

// The marks, embeddings, overrides and isolates of the bidirectional algorithm: printed as
// they are, they would reorder the rest of the line, so that a name could show as another
// (a page "a" U+202E "txt.htm" as "amth.txt").
bool isBidiControl(char32_t c) {
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The length of the UTF-8 sequence of a printable character at the start of text, or 0.
std::size_t printableSequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead >= 0x20 && lead < 0x7f)
        return 1;
    const std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                               : lead >= 0xe0 && lead <= 0xef ? 3
                               : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
    // C1 controls (U+0080 to U+009F), overlong forms and values past U+10FFFF.
    if ((lead == 0xc2 && byte(1) < 0xa0) || (lead == 0xe0 && byte(1) < 0xa0) ||
        (lead == 0xed && byte(1) > 0x9f) || (lead == 0xf0 && byte(1) < 0x90) ||
        (lead == 0xf4 && byte(1) > 0x8f))
        return 0;
    return isBidiControl(codePoint(text.substr(0, length))) ? 0 : length;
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
