#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The text as the viewer holds it: one byte for each character of code page 1251, every
// line break stored as CR LF whatever the file used, and where each line starts. A position
// is a byte offset, so the length of the text counts each line break as two characters.
class ViewText {
  public:
    ViewText() = default; // one empty line

    // CR LF, a lone CR and a lone LF each become one CR LF, so LF CR gives two line
    // breaks; every other byte, NUL included, stays as it is.
    static ViewText fromFileBytes(std::string_view raw);

    const std::string& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

    std::size_t lineCount() const { return starts_.size(); }
    const std::vector<std::size_t>& lineStarts() const { return starts_; }
    std::size_t lineStart(std::size_t line) const { return starts_[line]; }
    // Where the line's CR LF begins, or the end of the text for the last line.
    std::size_t lineEnd(std::size_t line) const;
    // The line that holds pos; a position between a line's CR and LF is never asked for.
    std::size_t lineOf(std::size_t pos) const;

  private:
    std::string bytes_;
    std::vector<std::size_t> starts_{0};
};
