#pragma once

#include "ui/textview/char_advances.h"
#include "window_logic/view_text.h"

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

// Word wrap as a text editor does it: a display line ends after the last blank that still
// lets the line fit in `width`; a word wider than the whole line is cut after its last
// character that fits. Blanks at a break stay on the line before it, past the edge, so
// every display line after a break starts with a visible character. Every display line
// holds at least one character, however narrow the width.

// Where the display line that starts at `begin` ends: where it is wrapped, or at the LF
// or the end of the text that ends its line.
std::size_t wrapEnd(std::string_view text, std::size_t begin, const CharAdvances& advances,
                    double width);

// The display lines of a text wrapped at a width. Only the start of every `spacing`-th
// one is kept, since a page of empty lines has a display line for every byte; any other
// is found by wrapping on from the one kept before it.
class DisplayLines {
  public:
    DisplayLines() = default; // no line at all, until a text is wrapped
    // Stops once it has more than maxLines lines, so that "does it need a scroll bar"
    // costs no more than a screenful.
    DisplayLines(const ViewText& text, const CharAdvances& advances, double width,
                 std::size_t maxLines = std::numeric_limits<std::size_t>::max());

    std::size_t count() const { return count_; }
    std::size_t start(const ViewText& text, const CharAdvances& advances, std::size_t line) const;
    // The display line that holds pos.
    std::size_t lineOf(const ViewText& text, const CharAdvances& advances, std::size_t pos) const;

  private:
    static constexpr std::size_t spacing = 64;

    // Where the display line after the one that starts at `begin` starts, or npos when
    // that one is the last.
    std::size_t nextStart(const ViewText& text, const CharAdvances& advances,
                          std::size_t begin) const;

    std::vector<std::size_t> kept_; // the start of display line k * spacing
    std::size_t count_ = 0;
    double width_ = 0;
};
