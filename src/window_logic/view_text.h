#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The text as the viewer holds it: the file's bytes, with one LF for each line break,
// whatever the file used. They are read as UTF-8 where they are valid UTF-8 and as code
// page 1251 otherwise, where each byte is a character. A position is an offset into these
// bytes; the length that the viewer reports counts bytes, each line break as the two
// characters CR LF, which is what the viewer shows it as.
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
    // Whether the bytes are read as UTF-8: they are valid UTF-8 (no overlong form, no
    // surrogate, nothing past U+10FFFF), which a page of ASCII alone is too.
    bool isUtf8() const { return utf8_; }
    // Whether pos starts a character, or is the end of the text: in UTF-8, a position
    // inside a character of several bytes does not.
    bool startsCharacter(std::size_t pos) const {
        return !utf8_ || pos >= bytes_.size() ||
               (static_cast<unsigned char>(bytes_[pos]) & 0xC0) != 0x80;
    }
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
    bool utf8_ = false;
};
