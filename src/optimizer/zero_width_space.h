#pragma once

#include <string_view>

// A zero-width space (U+200B) as a page may write it: its UTF-8 bytes, a numeric character
// reference ("&#8203;", "&#x200b;", the ";" left out or leading zeros put in, as browsers
// read them) or one of the named references that stand for it ("&ZeroWidthSpace;").
// A browser removes a line break beside one and draws nothing in its place.

// Whether text begins with a zero-width space.
bool beginsWithZeroWidthSpace(std::string_view text);

// Whether text ends with a zero-width space; a numeric reference only with its ";", which
// keeps the bytes a join puts after it out of its number.
bool endsWithZeroWidthSpace(std::string_view text);
