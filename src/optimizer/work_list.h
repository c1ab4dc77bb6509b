#pragma once

#include <functional>
#include <string>
#include <string_view>

// The list of lines a pass loads, edits and saves. No line holds a CR or an LF; NUL bytes,
// which no page holds, stand for the bytes of the page's kept ranges (kept_text.h).
//
// A large page must pass through with as few sweeps over its bytes as possible, so the
// list keeps its lines as one text and never splits it into line views. Trimming every
// line and dropping blank lines are noted and done in the one sweep that builds the joined
// text (every line followed by the list's line break: CR LF, LF or CR, as the page is to be
// written, so that the joined text is what is written).
class WorkList {
  public:
    void clear();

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
    // Edits the joined text in place; the edit keeps it joined (no CR or LF but in the line
    // breaks, a final line break) and says whether it changed the text: a page that no
    // edit changed needs no writing.
    void editJoinedText(const std::function<bool(std::string&)>& edit);
    // Takes text for the joined text (the steps' text with the kept ranges back in their
    // places; their line breaks are the page's own); asLoaded says whether it is the text
    // given to setText.
    void replaceJoinedText(std::string text, bool asLoaded);
    // Hands the joined text over and leaves the list empty.
    std::string takeJoinedText();

    // Whether the joined text is, byte for byte, the text last given to setText: a page
    // that the steps leave as it was needs no writing.
    bool isAsLoaded();

  private:
    void takeText(std::string text, bool joined);

    std::string bytes_;
    std::string_view lineBreak_ = "\r\n";
    // Unless joined_, the lines are those of bytes_ by the line split, with the pending trim
    // and drop applied.
    bool pendingTrim_ = false;
    bool pendingDropBlank_ = false;
    bool joined_ = true;   // bytes_ is exactly the joined text of the lines
    bool asLoaded_ = true; // the lines are still those of the text given to setText
};
