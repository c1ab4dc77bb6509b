#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The list of lines a pass loads, edits and saves. No line holds a CR or an LF; a NUL, which
// no page holds, stands for a kept range of the page (kept_text.h).
//
// A large page must pass through with as few sweeps over its bytes as possible, so the
// list keeps its lines as one text and splits it into line views only when a single line
// is asked for. Trimming every line and dropping blank lines are noted and done in the
// one sweep that builds the joined text (every line followed by the list's line break: CR LF,
// LF or CR, as the page is to be written, so that the joined text is what is written).
class WorkList {
  public:
    void clear();
    std::size_t count();
    std::string_view line(std::size_t index);
    // Line i holds the given bytes (they may be a part of a line of this list).
    void replace(std::size_t index, std::string_view bytes);
    // Line i goes and every later line moves up one place.
    void remove(std::size_t index);
    void removeIf(const std::function<bool(std::string_view)>& drop);

    // Every line without its leading and trailing blank bytes.
    void trimAllLines();
    // Drops every line that is empty or holds only blank bytes.
    void removeBlankLines();

    // Clears the list and takes the lines of text by the line split, to be joined with
    // lineBreak ("\r\n", "\n" or "\r").
    void setText(std::string text, std::string_view lineBreak = "\r\n");
    std::string_view lineBreak() const { return lineBreak_; }
    // The lines joined, each followed by the line break; valid until the list changes.
    std::string_view joinedText();
    std::size_t joinedSize();
    // Edits the joined text in place and takes its lines anew. The edit says whether it
    // changed the text: a page that no edit changed needs no writing. An edit that keeps the
    // text joined (no CR or LF but in the line breaks, a final line break) spares the new
    // split.
    enum class EditKeeps { AnyShape, JoinedShape };
    void editJoinedText(const std::function<bool(std::string&)>& edit, EditKeeps keeps);
    // Takes text for the joined text (the steps' text with the kept ranges back in their
    // places; their line breaks are the page's own); asLoaded says whether it is the text
    // given to setText.
    void replaceJoinedText(std::string text, bool asLoaded);
    // Hands the joined text over and leaves the list empty.
    std::string takeJoinedText();

    // Whether the joined text is, byte for byte, the text last given to setText: a page
    // that the steps leave as it was needs no writing. Answers no, to be safe, once a line
    // was replaced or removed one at a time.
    bool isAsLoaded();

  private:
    struct Span {
        std::size_t offset;
        std::size_t length;
    };
    template <class OnLine> void forEachPendingLine(OnLine&& onLine) const;
    std::string_view bytesOf(const Span& span) const {
        return std::string_view(bytes_).substr(span.offset, span.length);
    }
    void ensureSplit();
    void takeText(std::string text, bool joined);
    void markChanged() {
        joined_ = false;
        asLoaded_ = false;
    }

    std::string bytes_;
    std::string_view lineBreak_ = "\r\n";
    // When split_, the lines are these views into bytes_; otherwise they are the lines
    // of bytes_ by the line split, with the pending trim and drop applied.
    std::vector<Span> lines_;
    bool split_ = false;
    bool pendingTrim_ = false;
    bool pendingDropBlank_ = false;
    bool joined_ = true;   // bytes_ is exactly the joined text of the lines
    bool asLoaded_ = true; // the lines are still those of the text given to setText
};
