#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

// How far each character moves the pen in the view's font, and where tabs stop.
// The view draws a line as runs of characters placed by these sums, so a line is measured,
// wrapped and hit-tested without shaping it: a 5 MB line costs one table lookup per byte.
//
// In code page 1251 a character is a byte, and the table of the 256 byte values answers.
// In UTF-8 a character of several bytes moves the pen once, by its own advance, at its
// first byte, and by nothing at the others: a sum from a character's start to a
// character's start is the sum of the characters between, and a position inside a
// character has the x of the character's end.
class CharAdvances {
  public:
    std::array<double, 256> ofByte{};
    double tabStop = 0; // distance between tab stops; a tab moves to the next one
    bool utf8 = false;

    // How a character of several UTF-8 bytes is measured; each one once, when first met.
    void setMeasure(std::function<double(std::string_view bytes)> measure) {
        measure_ = std::move(measure);
        plane_.clear();
        beyondPlane_.clear();
    }

    // Where the pen stands after the byte text[i] when it stood at x before it.
    double after(std::string_view text, std::size_t i, double x) const {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t' && tabStop > 0)
            return (std::floor(x / tabStop) + 1) * tabStop;
        if (!utf8 || byte < 0x80)
            return x + ofByte[byte];
        if (byte < 0xC0)
            return x;
        return x + ofSequence(text, i);
    }

    // The x where [from, to) of text ends when it starts at x.
    double across(std::string_view text, std::size_t from, std::size_t to, double x) const {
        for (; from < to; ++from)
            x = after(text, from, x);
        return x;
    }

  private:
    double ofSequence(std::string_view text, std::size_t lead) const;

    std::function<double(std::string_view)> measure_;
    // Each measured once: the first plane by code point (NaN not yet), the rest by bytes.
    mutable std::vector<double> plane_;
    mutable std::unordered_map<std::uint32_t, double> beyondPlane_;
};
