#include "optimizer/join_in_place.h"

#include "optimizer/blank_bytes.h"
#include "optimizer/line_split.h"

#include <algorithm>
#include <cstring>

namespace {

// The joined text is written to text[0, written); the bytes still to be read are
// text[read, end). Positions rather than pointers, since making room may move the buffer.
class InPlaceJoiner {
  public:
    InPlaceJoiner(std::string& text, bool trim, bool dropBlank, std::string_view lineBreak,
                  bool endLastLine)
        : text_(text), trim_(trim), dropBlank_(dropBlank), lineBreak_(lineBreak),
          endLastLine_(endLastLine), end_(text.size()) {}

    // Gives whether the text was its joined text already: every line stayed where it was,
    // whole, and was followed by the line break.
    bool run() {
        const std::size_t size = text_.size();
        while (read_ < end_)
            takeLine();
        text_.resize(written_);
        return unchanged_ && written_ == size;
    }

  private:
    void takeLine() {
        const char* const base = text_.data();
        const std::size_t stop =
            static_cast<std::size_t>(findLineBreak(base + read_, base + end_) - base);
        std::size_t next = stop;
        if (next < end_ && base[next] == '\r')
            ++next;
        if (next < end_ && base[next] == '\n')
            ++next;
        const std::string_view lineBreak =
            stop == end_ && !endLastLine_ ? std::string_view() : lineBreak_;
        std::string_view line(base + read_, stop - read_);
        if (trim_)
            line = trimBlankBytes(line);
        if (dropBlank_ && isBlankLine(line)) {
            unchanged_ = false;
            read_ = next;
            return;
        }
        std::size_t from = static_cast<std::size_t>(line.data() - base);
        unchanged_ = unchanged_ && from == written_ && from + line.size() == stop &&
                     std::string_view(base + stop, next - stop) == lineBreak;
        const std::size_t needed = line.size() + lineBreak.size();
        // Behind the last line nothing is left to read: it only needs the text to be long
        // enough for its line break.
        if (written_ + needed > next && next < end_) {
            const std::size_t shift = makeRoom(written_ + needed - next);
            next += shift;
            from += shift;
        }
        std::memmove(text_.data() + written_, text_.data() + from, line.size());
        if (written_ + needed > text_.size())
            text_.resize(written_ + needed);
        // A last line left without a break has an empty one, whose data may be null.
        std::copy(lineBreak.begin(), lineBreak.end(),
                  text_.begin() + static_cast<std::ptrdiff_t>(written_ + line.size()));
        written_ += needed;
        read_ = next;
    }

    // Moves the bytes still to be read back by at least missing bytes; every move at least
    // doubles the room, so a page of many growing lines is moved only a few times.
    std::size_t makeRoom(std::size_t missing) {
        const std::size_t shift = std::max({missing, 2 * lastShift_, (end_ - read_) / 8});
        text_.resize(std::max(text_.size(), end_ + shift));
        char* const base = text_.data();
        std::memmove(base + read_ + shift, base + read_, end_ - read_);
        read_ += shift;
        end_ += shift;
        lastShift_ = shift;
        return shift;
    }

    std::string& text_;
    const bool trim_;
    const bool dropBlank_;
    const std::string_view lineBreak_;
    const bool endLastLine_;
    std::size_t end_;
    std::size_t read_ = 0;
    std::size_t written_ = 0;
    std::size_t lastShift_ = 0;
    bool unchanged_ = true;
};

} // namespace

bool joinLinesInPlace(std::string& text, bool trim, bool dropBlank, std::string_view lineBreak,
                      bool endLastLine) {
    return InPlaceJoiner(text, trim, dropBlank, lineBreak, endLastLine).run();
}
