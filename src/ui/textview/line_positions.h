#pragma once

#include "ui/textview/char_advances.h"
#include "window_logic/view_text.h"

#include <cstddef>
#include <vector>

// Positions along the unwrapped lines of a text. The x where a line reaches is kept every
// `spacing` bytes, so that the part of a long line shown at a horizontal scroll offset is
// found by a binary search and a short walk, not by summing the line from its start.
class LinePositions {
  public:
    struct Point {
        std::size_t pos = 0;
        double x = 0;
    };

    LinePositions() = default;
    LinePositions(const ViewText& text, const CharAdvances& advances);

    // Where the widest line ends.
    double widest() const { return widest_; }

    // The last kept point of the line at or left of x, or the line's start.
    Point before(const ViewText& text, std::size_t line, double x) const;

    // The x of pos, which lies in the line.
    double xOf(const ViewText& text, const CharAdvances& advances, std::size_t line,
               std::size_t pos) const;

  private:
    static constexpr std::size_t spacing = 4096;

    std::vector<double> kept_; // x at byte k * spacing, within the line that holds it
    double widest_ = 0;
};
