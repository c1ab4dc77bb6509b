#pragma once

#include <string>
#include <string_view>

// Edits of the joined text, each in place and in linear time. The joined text holds no CR
// or LF but in its line breaks, which are all CR LF, all LF or all CR.

// What removing comments minds at the seam a removal leaves. It tidies, so that one sweep
// gives what a second pass of the clean-ups would make of the text: where a removal leaves
// blank bytes at the start or the end of a line, or a whole line blank. Asks for a joined
// text whose lines are already trimmed when trimLine is set and hold no blank line when
// dropBlankLine is. And where the rendering is kept, it leaves a comment whose removal would
// make markup of the text around it.
struct SeamTidying {
    std::string_view lineBreak = "\r\n"; // the joined text's
    bool trimLine = false;               // the blank bytes at both ends of the line of a removal
    bool dropBlankLine = false;          // the line of a removal, with its break, once blank
    bool keepTextAsText = false;         // no "<" of the text meets "b>", "/", "!" or "?"
};

// Removes every comment: from the first "<!--" through the first "-->" that begins at or
// after it ("<!-->" and "<!--->" are whole comments). Comments do not nest. The result is
// the one of searching again from the start after each removal, so an opener that a
// removal forms across its seam ("<!<!--x-->--") goes too. A "<!--" without a closing
// "-->" and the rest of the text after it stay as they are. With keepTextAsText, a comment
// between a "<" and an ASCII letter, "/", "!", "?" or a kept range's stand-in stays ("<" +
// "<!-- -->" + "b>" is text in a browser, "<b>" a tag), and no removal forms an opener.
// Says whether it removed any.
bool removeComments(std::string& text, SeamTidying tidying = {});

// Where the first "<!--" of text begins, or npos.
std::size_t findCommentOpener(std::string_view text);

// Whether removeComments would find a comment to remove.
bool holdsComment(std::string_view text);

// Runs the lines of a joined text together into one, which ends in the line break; lines
// that come to nothing leave no text at all. Says whether the text changed.
bool runLinesTogether(std::string& text, std::string_view lineBreak);

// The same, parted as a browser shows them: each run of line breaks (with only empty lines
// between them) becomes one space, or nothing where a zero-width space stands right beside
// it outside a tag (a browser draws nothing for a break there).
bool runLinesTogetherAsShown(std::string& text, std::string_view lineBreak);
