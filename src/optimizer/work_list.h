#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The list of lines a pass loads, edits and saves. The lines are views into one byte
// buffer, so trimming a line or dropping lines moves no bytes; the buffer is rebuilt only
// when the whole text is needed ("joined text": every line followed by CR LF).
// No line holds a CR, an LF or a NUL.
class WorkList {
  public:
    void clear();
    std::size_t count() const { return lines_.size(); }
    std::string_view line(std::size_t index) const;

    // Line i holds the given bytes; a view into the line itself (a trimmed line) costs
    // nothing, other bytes are copied.
    void replace(std::size_t index, std::string_view bytes);
    void remove(std::size_t index);
    // Removes every line for which keep is false, in one sweep.
    void removeIf(const std::function<bool(std::string_view)>& drop);

    // Clears the list and takes the lines of text by the line split.
    void setText(std::string text);
    // The lines joined, each followed by CR LF; valid until the list changes.
    std::string_view joinedText();
    std::size_t joinedSize() const;
    // Edits the joined text in place, then takes its lines anew.
    void editJoinedText(const std::function<void(std::string&)>& edit);
    // Hands the joined text over and leaves the list empty.
    std::string takeJoinedText();

  private:
    struct Span {
        std::size_t offset;
        std::size_t length;
    };
    void makeJoined();

    std::string bytes_;
    std::vector<Span> lines_;
    bool joined_ = true; // bytes_ is exactly the joined text of lines_
};
