/*
 * Wraps a whole text at a width. wrapEnd finds where one display line ends, and nextStart steps
 * past that end and its LF to the next line's start. DisplayLines walks the text with it once,
 * keeping every 64th start, so that start and lineOf rewrap from the nearest kept one.
 */
#include "ui/textview/line_wrap.h"

#include <algorithm>
#include <string>

namespace {

bool isBlank(unsigned char byte) {
    return byte == ' ' || byte == '\t';
}

} // namespace

std::size_t wrapEnd(std::string_view text, std::size_t begin, const CharAdvances& advances,
                    double width) {
    double x = 0;
    std::size_t afterBlank = begin; // begin: no blank seen yet
    for (std::size_t i = begin; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n')
            return i;
        const double next = advances.after(text, i, x);
        if (isBlank(byte)) {
            afterBlank = i + 1;
        } else if (next > width && i > begin) {
            return afterBlank > begin ? afterBlank : i;
        }
        x = next;
    }
    return text.size();
}

DisplayLines::DisplayLines(const ViewText& text, const CharAdvances& advances, double width,
                           std::size_t maxLines)
    : width_(width) {
    // A line is counted before it is known to be the last, so an empty text still has one display
    // line, and the loop stops after the line whose next start is npos.
    for (std::size_t begin = 0; begin != std::string::npos && count_ <= maxLines; ++count_) {
        if (count_ % spacing == 0)
            kept_.push_back(begin);
        begin = nextStart(text, advances, begin);
    }
    kept_.shrink_to_fit();
}

std::size_t DisplayLines::start(const ViewText& text, const CharAdvances& advances,
                                std::size_t line) const {
    std::size_t begin = kept_[line / spacing];
    for (std::size_t left = line % spacing; left > 0; --left)
        begin = nextStart(text, advances, begin);
    return begin;
}

std::size_t DisplayLines::lineOf(const ViewText& text, const CharAdvances& advances,
                                 std::size_t pos) const {
    const auto after = std::upper_bound(kept_.begin(), kept_.end(), pos);
    const auto k = static_cast<std::size_t>(after - kept_.begin()) - 1;
    std::size_t line = k * spacing;
    for (std::size_t begin = kept_[k];; ++line) {
        begin = nextStart(text, advances, begin);
        // A line holds pos until the next one starts past it; the walk also stops at the last line
        // counted, which ends the search when maxLines cut the wrapping short.
        if (begin == std::string::npos || begin > pos || line + 1 == count_)
            return line;
    }
}

std::size_t DisplayLines::nextStart(const ViewText& text, const CharAdvances& advances,
                                    std::size_t begin) const {
    const std::string& bytes = text.bytes();
    const std::size_t end = wrapEnd(bytes, begin, advances, width_);
    if (end == bytes.size())
        return std::string::npos;
    // An end at an LF resumes after it; an end at a wrap resumes at the break itself.
    return bytes[end] == '\n' ? end + 1 : end;
}
