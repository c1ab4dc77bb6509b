/*
 * Tells whether a zero-width space, in any of the header's spellings, stands at the very start or
 * the very end of a piece of text. Each side tries the raw bytes first, then a numeric reference,
 * then each named reference in turn. At the start, a numeric reference's digits run up to the
 * first non-digit. At the end, a closing ";" is required and the digits are read backwards from
 * it.
 */
#include "optimizer/zero_width_space.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::string_view utf8 = "\xE2\x80\x8B";
constexpr char32_t zeroWidthSpace = 0x200B;

constexpr std::array<std::string_view, 5> namedReferences{
    "&ZeroWidthSpace;",      "&NegativeVeryThinSpace;", "&NegativeThinSpace;",
    "&NegativeMediumSpace;", "&NegativeThickSpace;",
};

int digitValue(char c, int base) {
    // base itself serves as the no-digit mark, so a digit too large for the base also fails: 'a'
    // in base 10 gives 10 and so -1.
    int value = base;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

bool spellsZeroWidthSpace(std::string_view digits, int base) {
    if (digits.empty())
        return false;
    char32_t value = 0;
    for (const char c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return false;
        // The value is at most the target before each multiply, so it never wraps: "0008203" goes
        // 0, 0, 0, 8, 82, 820, 8203 and matches, while "82030" stops at its last digit.
        value = value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
        if (value > zeroWidthSpace) // also past any overflow: leading zeros keep it at 0
            return false;
    }
    return value == zeroWidthSpace;
}

std::size_t digitsAtStart(std::string_view text, int base) {
    std::size_t count = 0;
    while (count < text.size() && digitValue(text[count], base) >= 0)
        ++count;
    return count;
}

std::size_t digitsAtEnd(std::string_view text, int base) {
    std::size_t count = 0;
    while (count < text.size() && digitValue(text[text.size() - 1 - count], base) >= 0)
        ++count;
    return count;
}

// "&#" then the digits: the reference ends at the first byte that is no digit of its base.
bool beginsWithNumericReference(std::string_view text) {
    if (!text.starts_with("&#"))
        return false;
    text.remove_prefix(2);
    int base = 10;
    if (!text.empty() && (text.front() == 'x' || text.front() == 'X')) {
        base = 16;
        text.remove_prefix(1);
    }
    return spellsZeroWidthSpace(text.substr(0, digitsAtStart(text, base)), base);
}

// Only with its ";": without it, what a join puts after the digits could lengthen them.
bool endsWithNumericReference(std::string_view text) {
    if (!text.ends_with(';'))
        return false;
    text.remove_suffix(1);
    // Hex digits include decimal ones, so one backward scan serves both bases: for "&#8203" the
    // digits are "8203" and before is "&#", which sends them to base 10, where a hex letter would
    // fail.
    const std::string_view digits = text.substr(text.size() - digitsAtEnd(text, 16));
    const std::string_view before = text.substr(0, text.size() - digits.size());
    if (before.ends_with("&#x") || before.ends_with("&#X"))
        return spellsZeroWidthSpace(digits, 16);
    return before.ends_with("&#") && spellsZeroWidthSpace(digits, 10);
}

} // namespace

bool beginsWithZeroWidthSpace(std::string_view text) {
    if (text.starts_with(utf8) || beginsWithNumericReference(text))
        return true;
    for (const std::string_view name : namedReferences)
        if (text.starts_with(name))
            return true;
    return false;
}

bool endsWithZeroWidthSpace(std::string_view text) {
    if (text.ends_with(utf8) || endsWithNumericReference(text))
        return true;
    for (const std::string_view name : namedReferences)
        if (text.ends_with(name))
            return true;
    return false;
}
