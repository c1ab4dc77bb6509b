/*
 * Checks and decodes UTF-8 one sequence at a time. validSequenceLength tells how many bytes at the
 * front form a well-formed sequence. codePoint takes the whole of its argument as one sequence, so
 * the caller passes exactly the bytes that length gave.
 */
#include "base/utf8_sequence.h"

std::size_t validSequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The text must hold at least one byte, since byte(0) reads text[0] unchecked.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // Continuation bytes (0x80 to 0xbf), 0xc0 and 0xc1 (which only start overlong two-byte forms)
    // and 0xf5 and up (past U+10FFFF) all give length 0.
    const std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                               : lead >= 0xe0 && lead <= 0xef ? 3
                               : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((lead == 0xe0 && byte(1) < 0xa0) || (lead == 0xed && byte(1) > 0x9f) ||
        (lead == 0xf0 && byte(1) < 0x90) || (lead == 0xf4 && byte(1) > 0x8f))
        return 0;
    return length;
}

char32_t codePoint(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    char32_t code = sequence.size() == 1   ? lead
                    : sequence.size() == 2 ? lead & 0x1fu
                    : sequence.size() == 3 ? lead & 0x0fu
                                           : lead & 0x07u;
    // Example for E2 82 AC: the lead gives 0x2, then (0x2 << 6) | 0x02 = 0x82, then (0x82 << 6) |
    // 0x2C = 0x20AC.
    for (const char byte : sequence.substr(1))
        code = (code << 6) | (static_cast<unsigned char>(byte) & 0x3fu);
    return code;
}
