#pragma once

#include "ui/char_advances.h"
#include "ui/view_text.h"

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

// Word wrap as a text editor does it: a display line ends after the last blank that still
// lets the line fit in `width`; a word wider than the whole line is cut after its last
// character that fits. Blanks at a break stay on the line before it, past the edge, so
// every display line after a break starts with a visible character. Every display line
// holds at least one character, however narrow the width.

// Where the display line that starts at `begin` ends; `end` is the end of its line.
std::size_t wrapEnd(std::string_view text, std::size_t begin, std::size_t end,
                    const CharAdvances& advances, double width);

// The start of every display line of the text. Stops once it has more than maxLines of
// them, so that "does it need a scroll bar" costs no more than a screenful.
std::vector<std::size_t>
displayLineStarts(const ViewText& text, const CharAdvances& advances, double width,
                  std::size_t maxLines = std::numeric_limits<std::size_t>::max());
