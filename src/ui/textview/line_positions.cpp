/*
 * Records the x at which every 4096th byte starts within its line, and where the widest line ends.
 * before searches these records to jump near an x, and xOf starts its sum from the record at or
 * before a position rather than from the line's start.
 */
#include "ui/textview/line_positions.h"

#include <algorithm>

LinePositions::LinePositions(const ViewText& text, const CharAdvances& advances) {
    const std::string& bytes = text.bytes();
    kept_.reserve(bytes.size() / spacing + 1);
    double x = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % spacing == 0)
            kept_.push_back(x);
        if (bytes[i] == '\n') {
            widest_ = std::max(widest_, x);
            x = 0;
        } else {
            x = advances.after(bytes, i, x);
        }
    }
    widest_ = std::max(widest_, x);
}

LinePositions::Point LinePositions::before(const ViewText& text, std::size_t line, double x) const {
    const std::size_t start = text.lineStart(line);
    // first is the first record at or after the line's start, and last is one past the last within
    // its end: start 5000 and end 13000 give records 2 and 3 (bytes 8192 and 12288).
    const std::size_t first = (start + spacing - 1) / spacing;
    const std::size_t last = std::min(text.lineEnd(line) / spacing + 1, kept_.size());
    if (first >= last)
        return {start, 0};
    // Within one line the kept x values only grow.
    const auto from = kept_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto to = kept_.begin() + static_cast<std::ptrdiff_t>(last);
    const auto beyond = std::upper_bound(from, to, x);
    if (beyond == from)
        return {start, 0};
    const auto k = static_cast<std::size_t>(beyond - kept_.begin()) - 1;
    // A point inside a character has the x of its end, which is the next character's.
    std::size_t pos = k * spacing;
    while (!text.startsCharacter(pos))
        ++pos;
    return {pos, kept_[k]};
}

double LinePositions::xOf(const ViewText& text, const CharAdvances& advances, std::size_t line,
                          std::size_t pos) const {
    const std::size_t start = text.lineStart(line);
    std::size_t from = start;
    double x = 0;
    const std::size_t k = pos / spacing;
    // Only a record lying past the line's start is used; otherwise the sum starts at the line's
    // start with x 0.
    if (k * spacing > start && k < kept_.size()) {
        from = k * spacing;
        x = kept_[k];
    }
    return advances.across(text.bytes(), from, pos, x);
}
