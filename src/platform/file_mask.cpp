/*
 * Matches file names against semicolon-separated wildcard masks and sorts names, all over code
 * points with a simple case fold rather than over bytes. Names and patterns are decoded and folded
 * once (FoldedName, Wildcard). A Mask holds one Wildcard per nonempty piece, so each name is
 * folded once and tried against every piece. Sorting uses the same folded code points as its key.
 */
#include "platform/file_mask.h"

#include <algorithm>
#include <cstdint>

namespace {

// One character of a UTF-8 name, by its code point. A byte that starts no valid sequence
// stands for itself, in a range no real character uses, so every name can be matched.
std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Lead bytes 0x80 to 0xC1 get length 0 and count as invalid; a sequence cut short by the
        // text's end, or by a byte outside 0x80..0xBF, is invalid too.
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                   : lead >= 0xE0                ? 3
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                                                 : 0;
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1F
                        : length == 3 ? lead & 0x0F
                                      : lead & 0x07;
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Only the lead byte is consumed, so each following byte is read afresh; a stray 0x80
            // becomes 0xDC80, a value in the lone-surrogate range, which well-formed UTF-8 never
            // encodes.
            out.push_back(0xDC00 + lead);
            ++i;
            continue;
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

char32_t foldCase(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // Latin-1 capitals
        return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) // Cyrillic А..Я
        return c + 0x20;
    // Ё is 0x401 and folds to ё at 0x451, 0x50 higher, unlike А..Я, whose small letters lie 0x20
    // higher.
    if (c >= 0x400 && c <= 0x40F) // Cyrillic Ѐ..Џ, Ё among them
        return c + 0x50;
    return c;
}

std::vector<char32_t> foldedCharacters(std::string_view text) {
    std::vector<char32_t> characters = decodeUtf8(text);
    std::transform(characters.begin(), characters.end(), characters.begin(), foldCase);
    return characters;
}

} // namespace

std::vector<std::string> splitMask(std::string_view mask) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t semicolon = mask.find(';', start);
        // At the last piece semicolon is npos and the substring runs to the end: "a;;b;" gives
        // "a", "", "b", "", and an empty mask gives one empty piece.
        pieces.emplace_back(mask.substr(start, semicolon - start));
        if (semicolon == std::string_view::npos)
            return pieces;
        start = semicolon + 1;
    }
}

FoldedName::FoldedName(std::string_view name) : characters_(foldedCharacters(name)) {}

Wildcard::Wildcard(std::string_view pattern) : folded_(foldedCharacters(pattern)) {}

bool matchesWildcard(std::string_view name, std::string_view pattern) {
    return Wildcard(pattern).matches(name);
}

bool Wildcard::matches(const FoldedName& name) const {
    if (folded_.empty())
        return false;
    const std::vector<char32_t>& text = name.characters_;
    const std::vector<char32_t>& wild = folded_;
    // Greedy match that returns to the last "*" on a mismatch: linear for one star and
    // never worse than text times pattern.
    std::size_t t = 0, w = 0;
    std::size_t starW = SIZE_MAX, starT = 0;
    while (t < text.size()) {
        if (w < wild.size() && wild[w] == U'*') {
            starW = w++;
            starT = t;
        } else if (w < wild.size() && (wild[w] == U'?' || wild[w] == text[t])) {
            ++w;
            ++t;
        } else if (starW != SIZE_MAX) {
            w = starW + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "a*" matches "a".
    while (w < wild.size() && wild[w] == U'*')
        ++w;
    return w == wild.size();
}

void sortCaseInsensitive(std::vector<std::string>& names) {
    std::vector<std::pair<std::vector<char32_t>, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) {
        std::vector<char32_t> key = foldedCharacters(name);
        keyed.emplace_back(std::move(key), std::move(name));
    }
    // Pairs compare by folded key first and then by the original bytes, which orders names that
    // differ only in case.
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

Mask::Mask(std::string_view mask) {
    for (const std::string& piece : splitMask(mask))
        if (!piece.empty())
            pieces_.emplace_back(piece);
}

std::size_t Mask::matchCount(std::string_view name) const {
    const FoldedName folded(name);
    return static_cast<std::size_t>(
        std::count_if(pieces_.begin(), pieces_.end(),
                      [&](const Wildcard& piece) { return piece.matches(folded); }));
}

bool Mask::matches(std::string_view name) const {
    const FoldedName folded(name);
    return std::any_of(pieces_.begin(), pieces_.end(),
                       [&](const Wildcard& piece) { return piece.matches(folded); });
}
