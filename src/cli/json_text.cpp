/*
 * Puts a name's bytes into JSON output. jsonString walks the bytes one UTF-8 sequence at a time:
 * it copies valid sequences as they are, escapes quotes, backslashes and control bytes, and writes
 * U+FFFD for each stray byte. isValidUtf8 uses the same walk to tell whether any bytes were lost
 * that way, and hexBytes then gives the exact bytes.
 */
#include "cli/json_text.h"

#include "base/utf8_sequence.h"

#include <cstdio>

namespace {

std::string escapedCharacter(char c) {
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default: {
        char escape[7];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
        return escape;
    }
    }
}

} // namespace

std::string jsonString(std::string_view bytes) {
    std::string json = "\"";
    while (!bytes.empty()) {
        const std::size_t length = validSequenceLength(bytes);
        const auto lead = static_cast<unsigned char>(bytes.front());
        if (length == 0)
            json += "\\ufffd";
        else if (lead < 0x20 || lead == '"' || lead == '\\')
            json += escapedCharacter(bytes.front());
        else
            json.append(bytes.substr(0, length));
        // A stray byte is dropped on its own, so that the byte after it is read as the start of a
        // new sequence.
        bytes.remove_prefix(length == 0 ? 1 : length);
    }
    return json + "\"";
}

bool isValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = validSequenceLength(bytes);
        if (length == 0)
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

std::string hexBytes(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        hex += digits[value >> 4];
        hex += digits[value & 0xf];
    }
    return hex;
}
