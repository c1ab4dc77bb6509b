#include "reference/reference_optimizer.h"

#include "optimizer/kept_ranges.h"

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

void commentStep(Lines& lines) {
    std::string text = joinLines(lines);
    for (;;) {
        const std::size_t open = text.find("<!--");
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
        text.erase(open, close + 3 - open);
    }
    lines = splitLines(text);
}

void lineBreakStep(Lines& lines, const std::string& joint) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i == 0 ? "" : joint) + lines[i];
    }
    lines = splitLines(text);
}

// The line break of the page's first line ending, found by looking at every byte in turn.
std::string keptLineBreak(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            return "\n";
        }
        if (bytes[i] == '\r') {
            return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? "\r\n" : "\r";
        }
    }
    return "\n";
}

std::string lineBreakOf(const std::string& bytes, LineEnds lineEnds) {
    switch (lineEnds) {
    case LineEnds::CrLf:
        return "\r\n";
    case LineEnds::Lf:
        return "\n";
    case LineEnds::Keep:
        break;
    }
    return keptLineBreak(bytes);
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
        commentStep(lines);
    }
    if (options.lineBreaks) {
        lineBreakStep(lines, options.keepRendering ? " " : "");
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
    const std::string lineBreak = lineBreakOf(page, options.lineEnds);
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

std::string referenceOptimize(const std::string& bytes, const OptimizeOptions& options) {
    if (!options.keepRendering) {
        return cleaned(bytes, bytes, options);
    }
    const Marked marks = marked(bytes);
    std::string text = cleaned(marks.text, bytes, options);
    // A range kept up to the page's end takes no line break after it.
    const std::string afterIt = marker + lineBreakOf(bytes, options.lineEnds);
    if (!marks.text.empty() && marks.text.back() == marker && text.size() >= afterIt.size() &&
        text.compare(text.size() - afterIt.size(), afterIt.size(), afterIt) == 0) {
        text.erase(text.size() - afterIt.size() + 1);
    }
    return unmarked(text, marks);
}
