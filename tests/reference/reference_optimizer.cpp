#include "reference/reference_optimizer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

bool endsLine(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

Lines splitLines(const std::string& text) {
    Lines lines;
    std::size_t cursor = 0;
    while (cursor < text.size() && text[cursor] != '\0') {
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

void lineBreakStep(Lines& lines) {
    std::string text = joinLines(lines);
    for (std::size_t pair = text.find("\r\n"); pair != std::string::npos;
         pair = text.find("\r\n")) {
        text.erase(pair, 2);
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
        lineBreakStep(lines);
    }
    return joinLines(lines);
}

} // namespace

std::string referenceOptimize(const std::string& bytes, const OptimizeOptions& options) {
    std::string text = onePass(bytes, options);
    if (options.passes == Passes::UntilSettled) {
        for (std::string again = onePass(text, options); again != text;
             again = onePass(text, options)) {
            text = again;
        }
    }
    const std::string lineBreak = lineBreakOf(bytes, options.lineEnds);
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
