#include "reference/reference_optimizer.h"

#include "optimizer/kept_ranges.h"

#include <cctype>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// NUL is no page's byte; it stands for a kept range (see marker below).
bool isBlank(char c) {
    return c != '\0' && static_cast<unsigned char>(c) <= 32;
}

bool endsLine(char c) {
    return c == '\r' || c == '\n';
}

Lines splitLines(const std::string& text) {
    Lines lines;
    std::size_t cursor = 0;
    while (cursor < text.size()) {
        std::size_t end = cursor;
        while (end < text.size() && !endsLine(text[end])) {
            ++end;
        }
        lines.push_back(text.substr(cursor, end - cursor));
        cursor = end;
        if (cursor < text.size() && text[cursor] == '\r') {
            ++cursor;
        }
        if (cursor < text.size() && text[cursor] == '\n') {
            ++cursor;
        }
    }
    return lines;
}

std::string joinLines(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string trimmed(const std::string& line) {
    std::size_t first = 0;
    while (first < line.size() && isBlank(line[first])) {
        ++first;
    }
    std::size_t last = line.size();
    while (last > first && isBlank(line[last - 1])) {
        --last;
    }
    return line.substr(first, last - first);
}

void trimStep(Lines& lines) {
    const std::size_t count = lines.size();
    for (std::size_t i = 0; i < count; ++i) {
        lines[i] = trimmed(lines[i]);
    }
}

void emptyLineStep(Lines& lines, bool trimFlag) {
    std::size_t index = 0;
    while (index < lines.size()) {
        const bool empty = trimFlag ? lines[index].empty() : trimmed(lines[index]).empty();
        if (empty) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            ++index;
        }
    }
}

// Where the rendering is kept, a comment between a "<" and what would make it a tag, an end
// tag, "<!" or "<?" stays: the browser shows them as text. A kept range (the marker) may
// begin with anything.
bool removalMakesMarkup(const std::string& text, std::size_t open, std::size_t end) {
    if (open == 0 || text[open - 1] != '<' || end == text.size()) {
        return false;
    }
    const char next = text[end];
    return (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/' ||
           next == '!' || next == '?' || next == '\0';
}

void commentStep(Lines& lines, bool keepRendering) {
    std::string text = joinLines(lines);
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = text.find("<!--", from);
        if (open == std::string::npos) {
            break;
        }
        // Searching from the opening marker itself lets "<!-->" and "<!--->" close on the
        // opening marker's own dashes.
        const std::size_t close = text.find("-->", open);
        if (close == std::string::npos) {
            // An unclosed comment keeps the rest of the text; searching again would only
            // find the same marker forever.
            break;
        }
        if (keepRendering && removalMakesMarkup(text, open, close + 3)) {
            from = close + 3;
            continue;
        }
        text.erase(open, close + 3 - open);
        from = 0;
    }
    lines = splitLines(text);
}

const char* const zeroWidthNames[] = {"&ZeroWidthSpace;", "&NegativeVeryThinSpace;",
                                      "&NegativeThinSpace;", "&NegativeMediumSpace;",
                                      "&NegativeThickSpace;"};

bool isDigitOf(char c, bool hex) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// The length of the numeric reference to U+200B that text begins with ("&#8203", "&#x200B",
// leading zeros allowed, its ";" counted when there is one), or 0.
std::size_t numericReferenceLength(const std::string& text) {
    if (text.compare(0, 2, "&#") != 0) {
        return 0;
    }
    const bool hex = text.size() > 2 && (text[2] == 'x' || text[2] == 'X');
    std::size_t end = hex ? 3 : 2;
    std::string digits;
    while (end < text.size() && isDigitOf(text[end], hex)) {
        digits += static_cast<char>(std::tolower(static_cast<unsigned char>(text[end])));
        ++end;
    }
    while (digits.size() > 1 && digits[0] == '0') {
        digits.erase(0, 1);
    }
    if (digits != (hex ? "200b" : "8203")) {
        return 0;
    }
    return end < text.size() && text[end] == ';' ? end + 1 : end;
}

bool beginsWithZeroWidthSpace(const std::string& text) {
    for (const char* name : zeroWidthNames) {
        if (text.starts_with(name)) {
            return true;
        }
    }
    return text.starts_with("\xE2\x80\x8B") || numericReferenceLength(text) != 0;
}

// A numeric reference only with its ";".
bool endsWithZeroWidthSpace(const std::string& text) {
    for (const char* name : zeroWidthNames) {
        if (text.ends_with(name)) {
            return true;
        }
    }
    if (text.ends_with("\xE2\x80\x8B")) {
        return true;
    }
    const std::size_t amp = text.ends_with(";") ? text.rfind('&') : std::string::npos;
    return amp != std::string::npos &&
           numericReferenceLength(text.substr(amp)) == text.size() - amp;
}

// The joint of lines as the browser shows them: one space for the breaks between two lines
// with text (the empty lines between them too), none beside a zero-width space unless the
// last "<" or ">" before it is a "<" (the break lies in a tag).
std::string shownJoint(const std::string& before, const std::string& after) {
    if (!endsWithZeroWidthSpace(before) && !beginsWithZeroWidthSpace(after)) {
        return " ";
    }
    const std::size_t angle = before.find_last_of("<>");
    const bool inTag = angle != std::string::npos && before[angle] == '<';
    return inTag ? " " : "";
}

void lineBreakStep(Lines& lines, bool keepRendering) {
    std::string text;
    bool breaksBefore = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!keepRendering) {
            text += lines[i];
            continue;
        }
        breaksBefore = breaksBefore || i > 0;
        if (!lines[i].empty()) {
            text += (breaksBefore ? shownJoint(text, lines[i]) : "") + lines[i];
            breaksBefore = false;
        }
    }
    if (breaksBefore) {
        text += shownJoint(text, "");
    }
    lines = splitLines(text);
}

// The line break of the text's first line ending, found by looking at every byte in turn;
// empty when it has none.
std::string firstLineBreak(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            return "\n";
        }
        if (bytes[i] == '\r') {
            return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? "\r\n" : "\r";
        }
    }
    return "";
}

// The page's own is its first outside the kept ranges (the marked text), else the first
// of the page.
std::string lineBreakOf(const std::string& marked, const std::string& bytes, LineEnds lineEnds) {
    switch (lineEnds) {
    case LineEnds::CrLf:
        return "\r\n";
    case LineEnds::Lf:
        return "\n";
    case LineEnds::Keep:
        break;
    }
    for (const std::string& text : {marked, bytes}) {
        if (const std::string found = firstLineBreak(text); !found.empty()) {
            return found;
        }
    }
    return "\n";
}

std::string onePass(const std::string& bytes, const OptimizeOptions& options) {
    Lines lines = splitLines(bytes);
    if (options.trim) {
        trimStep(lines);
    }
    if (options.emptyLines) {
        emptyLineStep(lines, options.trim);
    }
    if (options.comments) {
        commentStep(lines, options.keepRendering);
    }
    if (options.lineBreaks) {
        lineBreakStep(lines, options.keepRendering);
    }
    return joinLines(lines);
}

// Kept ranges stand in the text as NUL, which no page holds (pages with one are refused
// whole), which is not blank and ends no line, so the passes move it as a word of the text.
constexpr char marker = '\0';

struct Marked {
    std::string text;
    std::vector<std::string> kept;
};

Marked marked(const std::string& bytes) {
    Marked result;
    std::size_t copied = 0;
    for (const KeptRange& range : findKeptRanges(bytes)) {
        result.text += bytes.substr(copied, range.begin - copied) + marker;
        result.kept.push_back(bytes.substr(range.begin, range.end - range.begin));
        copied = range.end;
    }
    result.text += bytes.substr(copied);
    return result;
}

std::string unmarked(const std::string& text, const Marked& marks) {
    std::string result;
    std::size_t next = 0;
    for (const char c : text) {
        if (c == marker) {
            result += marks.kept.at(next++);
        } else {
            result += c;
        }
    }
    if (next != marks.kept.size()) {
        throw std::logic_error("the reference lost a kept range");
    }
    return result;
}

} // namespace

namespace {

// The passes over text, and its line breaks written as the options give them for page.
std::string cleaned(const std::string& input, const std::string& page,
                    const OptimizeOptions& options) {
    std::string text = onePass(input, options);
    if (options.passes == Passes::UntilSettled) {
        for (std::string again = onePass(text, options); again != text;
             again = onePass(text, options)) {
            text = again;
        }
    }
    const std::string lineBreak = lineBreakOf(input, page, options.lineEnds);
    std::string written;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            written += lineBreak;
            ++i;
        } else {
            written += text[i];
        }
    }
    return written;
}

} // namespace

std::string withLineBreaks(const std::string& text, const std::string& lineBreak) {
    std::string written;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!endsLine(text[i])) {
            written += text[i];
            continue;
        }
        written += lineBreak;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
    }
    return written;
}

namespace {

std::string keptRendering(const std::string& page, const OptimizeOptions& options) {
    Marked marks = marked(page);
    const std::string lineBreak = lineBreakOf(marks.text, page, options.lineEnds);
    std::string text = cleaned(marks.text, page, options);
    // A range kept up to the page's end takes no line break after it.
    const std::string afterIt = marker + lineBreak;
    if (!marks.text.empty() && marks.text.back() == marker && text.size() >= afterIt.size() &&
        text.compare(text.size() - afterIt.size(), afterIt.size(), afterIt) == 0) {
        text.erase(text.size() - afterIt.size() + 1);
    }
    // The browser reads every kind of line break alike, those of the kept ranges too.
    if (options.lineEnds != LineEnds::Keep) {
        for (std::string& kept : marks.kept) {
            kept = withLineBreaks(kept, lineBreak);
        }
    }
    return unmarked(text, marks);
}

std::string optimizedOnce(const std::string& bytes, const OptimizeOptions& options) {
    // Where the rendering is kept, a UTF-8 byte-order mark is no text of the page: the
    // passes run on the page behind it, and it stands in front of what they give.
    const std::string mark = "\xEF\xBB\xBF";
    const bool hasMark = options.keepRendering && bytes.starts_with(mark);
    const std::string page = hasMark ? bytes.substr(mark.size()) : bytes;
    std::string written =
        options.keepRendering ? keptRendering(page, options) : cleaned(page, page, options);
    // A page whose last byte ends no line is written without a line break at its end.
    if (options.finalBreakAsLoaded && !page.empty() && !endsLine(page.back())) {
        const std::string outsideKept = options.keepRendering ? marked(page).text : page;
        const std::string lineBreak = lineBreakOf(outsideKept, page, options.lineEnds);
        if (written.ends_with(lineBreak)) {
            written.erase(written.size() - lineBreak.size());
        }
    }
    return hasMark ? mark + written : written;
}

} // namespace

// A settling run is also the whole run again until it stays the same: the mark's bytes
// may come to the page's start only when what stood before them has gone.
std::string referenceOptimize(const std::string& bytes, const OptimizeOptions& options) {
    std::string written = optimizedOnce(bytes, options);
    if (options.keepRendering && options.passes == Passes::UntilSettled) {
        for (std::string again = optimizedOnce(written, options); again != written;
             again = optimizedOnce(written, options)) {
            written = again;
        }
    }
    return written;
}
