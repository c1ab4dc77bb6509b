#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The text as the viewer holds it: one byte for each character of code page 1251 and one
// LF for each line break, whatever the file used. A position is an offset into these
// bytes; the length that the viewer reports counts each line break as the two characters
// CR LF, which is what the viewer shows it as.
//
// A page of nothing but line breaks has as many lines as bytes, so no start of a line is
// kept: the number of line breaks before every `blockSize`-th byte is, and a line is found
// by a binary search over those counts and a walk of at most one block.
class ViewText {
  public:
    ViewText(); // one empty line

    // CR LF, a lone CR and a lone LF each become one LF, in place, so LF CR gives two line
    // breaks; every other byte, NUL included, stays as it is.
    static ViewText fromFileBytes(std::string raw);

    const std::string& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    // Each line break counted as CR LF.
    std::size_t length() const { return bytes_.size() + breaks_; }

    std::size_t lineCount() const { return breaks_ + 1; }
    std::size_t lineStart(std::size_t line) const;
    // Where the line's LF is, or the end of the text for the last line.
    std::size_t lineEnd(std::size_t line) const;
    // The line that holds pos; its LF belongs to it.
    std::size_t lineOf(std::size_t pos) const;

  private:
    static constexpr std::size_t blockSize = 4096;

    void countBreaks();

    std::string bytes_;
    std::vector<std::size_t> breaksBefore_; // line breaks before byte k * blockSize
    std::size_t breaks_ = 0;
};
