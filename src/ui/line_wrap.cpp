/*
 * Finds where display lines begin. wrapEnd sums a line's byte advances to find its break, and
 * displayLineStarts applies it from each line's start until it holds more than maxLines starts.
 */
#include "ui/line_wrap.h"

namespace {

bool isBlank(unsigned char byte) {
    return byte == ' ' || byte == '\t';
}

} // namespace

std::size_t wrapEnd(std::string_view text, std::size_t begin, std::size_t end,
                    const CharAdvances& advances, double width) {
    double x = 0;
    std::size_t afterBlank = begin; // begin: no blank seen yet
    for (std::size_t i = begin; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const double next = advances.after(byte, x);
        if (isBlank(byte)) {
            afterBlank = i + 1;
        } else if (next > width && i > begin) {
            // E.g. width 10, three per byte, "ab cd": the blank reaches 9 and c would reach 12, so
            // the line ends at 3, after the blank; with no blank since begin, the word is cut
            // before the byte that overflows.
            return afterBlank > begin ? afterBlank : i;
        }
        x = next;
    }
    return end;
}

std::vector<std::size_t> displayLineStarts(const ViewText& text, const CharAdvances& advances,
                                           double width, std::size_t maxLines) {
    std::vector<std::size_t> starts;
    const std::string_view bytes = text.bytes();
    for (std::size_t line = 0; line < text.lineCount() && starts.size() <= maxLines; ++line) {
        const std::size_t end = text.lineEnd(line);
        std::size_t start = text.lineStart(line);
        starts.push_back(start);
        for (;;) {
            start = wrapEnd(bytes, start, end, advances, width);
            if (start >= end || starts.size() > maxLines)
                break;
            starts.push_back(start);
        }
    }
    return starts;
}
