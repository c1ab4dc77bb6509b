#pragma once

#include <array>
#include <cmath>

// How far each of the 256 byte values moves the pen in the view's font, and where tabs stop.
// The view draws a line as runs of characters placed by these sums, so a line is measured,
// wrapped and hit-tested without shaping it: a 5 MB line costs one table lookup per byte.
struct CharAdvances {
    std::array<double, 256> ofByte{};
    double tabStop = 0; // distance between tab stops; a tab moves to the next one

    // Where the character after `byte` starts when `byte` starts at x.
    double after(unsigned char byte, double x) const {
        if (byte == '\t' && tabStop > 0)
            return (std::floor(x / tabStop) + 1) * tabStop;
        return x + ofByte[byte];
    }

    // The x where [from, to) ends when it starts at x.
    template <class It> double across(It from, It to, double x) const {
        for (; from != to; ++from)
            x = after(static_cast<unsigned char>(*from), x);
        return x;
    }
};
