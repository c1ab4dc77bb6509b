#include "optimizer/text_edits.h"

#include "base/ascii_case.h"
#include "optimizer/blank_bytes.h"
#include "optimizer/zero_width_space.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view opener = "<!--";
constexpr std::string_view closer = "-->";

} // namespace

// "!" is rare in pages while "<" opens every tag, so the search looks for the "!".
std::size_t findCommentOpener(std::string_view text) {
    std::size_t bang = 1;
    while (bang < text.size()) {
        const void* found = std::memchr(text.data() + bang, '!', text.size() - bang);
        if (found == nullptr)
            return std::string_view::npos;
        bang = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        if (text[bang - 1] == '<' && text.substr(bang + 1, 2) == "--")
            return bang - 1;
        ++bang;
    }
    return std::string_view::npos;
}

namespace {

// The text is kept as out = data[0, written) followed by rest = data[read, size); out holds
// no whole opener but in the comments it keeps, and written <= read, so both live in the
// one buffer.
class CommentRemover {
  public:
    CommentRemover(std::string& text, SeamTidying tidying)
        : text_(text), data_(text.data()), tidying_(tidying) {}

    bool run() {
        while (takeNextOpener()) {
            if (!skipPastCloser()) {
                keepUnclosedRest();
                break;
            }
            if (removalMakesMarkup()) {
                keepComment();
                continue;
            }
            tidySeam();
        }
        const bool removed = written_ != text_.size();
        text_.resize(written_);
        return removed;
    }

  private:
    std::string_view out() const { return {data_, written_}; }
    std::string_view rest() const { return {data_ + read_, text_.size() - read_}; }

    // How many of an opener's bytes stand at the end of out, with the others at the start
    // of rest: a removal brings "<!" and "--" together, say.
    // Where text stays text, no removal brings a "<" and a "!" together, and a "<!" of the
    // text opens a bogus comment whose "<!--" the kept ranges hide, so no seam holds one.
    std::size_t openerAcrossSeam() const {
        if (tidying_.keepTextAsText)
            return 0;
        for (std::size_t inOut = opener.size() - 1; inOut > 0; --inOut) {
            if (out().ends_with(opener.substr(0, inOut)) &&
                rest().starts_with(opener.substr(inOut)))
                return inOut;
        }
        return 0;
    }

    // Finds the first opener and consumes it; out then ends right before it.
    bool takeNextOpener() {
        if (const std::size_t inOut = openerAcrossSeam()) {
            written_ -= inOut;
            read_ += opener.size() - inOut;
            return true;
        }
        const std::size_t found = findCommentOpener(rest());
        const std::size_t kept = found == std::string_view::npos ? rest().size() : found;
        if (written_ != read_)
            std::memmove(data_ + written_, data_ + read_, kept);
        written_ += kept;
        read_ += kept;
        if (found == std::string_view::npos)
            return false;
        commentBegin_ = read_;
        read_ += opener.size();
        return true;
    }

    // Whether the "<" of the text before the comment would open a tag, an end tag, a
    // comment, a doctype or a bogus comment with what follows it ("<" + "b>", "<" + "!--"),
    // where the browser shows both as text. A kept range's first byte is not known here.
    bool removalMakesMarkup() const {
        if (!tidying_.keepTextAsText || written_ == 0 || data_[written_ - 1] != '<' ||
            read_ == text_.size())
            return false;
        const char next = data_[read_];
        return isAsciiLetter(next) || next == '/' || next == '!' || next == '?' || next == '\0';
    }

    void keepComment() {
        std::memmove(data_ + written_, data_ + commentBegin_, read_ - commentBegin_);
        written_ += read_ - commentBegin_;
    }

    // The closer may share the opener's dashes: "<!--" + ">" and "<!--" + "->".
    bool skipPastCloser() {
        const std::string_view after = rest();
        if (after.starts_with(">")) {
            read_ += 1;
            return true;
        }
        if (after.starts_with("->")) {
            read_ += 2;
            return true;
        }
        const std::size_t found = after.find(closer);
        if (found == std::string_view::npos)
            return false;
        read_ += found + closer.size();
        return true;
    }

    char lineEnd() const { return tidying_.lineBreak.front(); }
    char lineStart() const { return tidying_.lineBreak.back(); }

    // The seam lies in the line that out's last line and rest's first one now form. Once
    // the removals reach a line's end, it is known whether the line is blank; before that,
    // only its start can be trimmed. Each check stops at the first byte that is not blank,
    // and a line's end is reached once, so the text is still read a bounded number of times.
    void tidySeam() {
        std::size_t blanksEnd = read_;
        while (blanksEnd < text_.size() && data_[blanksEnd] != lineEnd() &&
               isBlankByte(data_[blanksEnd]))
            ++blanksEnd;
        const bool atLineEnd = blanksEnd == text_.size() || data_[blanksEnd] == lineEnd();
        if (atLineEnd) {
            tidyLineEnd(blanksEnd);
            return;
        }
        if (tidying_.trimLine && atLineStart())
            read_ = blanksEnd;
    }

    bool atLineStart() const { return written_ == 0 || data_[written_ - 1] == lineStart(); }

    void tidyLineEnd(std::size_t blanksEnd) {
        std::size_t blanksStart = written_;
        while (blanksStart > 0 && data_[blanksStart - 1] != lineStart() &&
               isBlankByte(data_[blanksStart - 1]))
            --blanksStart;
        const bool blankLine = blanksStart == 0 || data_[blanksStart - 1] == lineStart();
        if (tidying_.dropBlankLine && blankLine) {
            written_ = blanksStart;
            read_ = std::min(blanksEnd + tidying_.lineBreak.size(), text_.size()); // its break too
        } else if (tidying_.trimLine) {
            written_ = blanksStart;
            read_ = blanksEnd;
        }
    }

    void keepUnclosedRest() {
        std::memcpy(data_ + written_, opener.data(), opener.size());
        written_ += opener.size();
        std::memmove(data_ + written_, data_ + read_, rest().size());
        written_ += rest().size();
        read_ = text_.size();
    }

    std::string& text_;
    char* data_;
    SeamTidying tidying_;
    std::size_t written_ = 0;
    std::size_t read_ = 0;
    std::size_t commentBegin_ = 0; // where the comment last found begins in the text
};

} // namespace

bool removeComments(std::string& text, SeamTidying tidying) {
    return CommentRemover(text, tidying).run();
}

bool holdsComment(std::string_view text) {
    const std::size_t found = findCommentOpener(text);
    // The closer may share the opener's dashes ("<!-->"), so it is looked for from them on.
    return found != std::string_view::npos &&
           text.find(closer, found + 2) != std::string_view::npos;
}

namespace {

// Every line break ends in a byte (LF, or CR when lines end in a lone CR) that stands nowhere
// else, so the text is searched for it alone; the CR of a CR LF has been copied by then.
// The text shrinks in place.
bool removeLineBreaks(std::string& text, std::string_view lineBreak) {
    const char last = lineBreak.back();
    const std::size_t before = lineBreak.size() - 1;
    char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t written = 0;
    std::size_t read = 0;
    bool removed = false;
    while (read < size) {
        const void* found = std::memchr(data + read, last, size - read);
        const std::size_t chunk =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - (data + read))
                  : size - read;
        std::memmove(data + written, data + read, chunk);
        written += chunk;
        read += chunk;
        if (!found)
            break;
        written -= before;
        ++read;
        removed = true;
    }
    text.resize(written);
    return removed;
}

// The lines of a text without its final line break, run together as a browser shows them:
// white space between words shows as one space however many breaks and empty lines it
// holds, and a break beside a zero-width space shows as nothing. A "<" or ">" of the text
// tells a break between words from one between a tag's attributes, where nothing in its
// place would merge them; a "<" in text ("a < b") only costs a space.
class ShownJoiner {
  public:
    ShownJoiner(std::string& text, std::string_view lineBreak)
        : text_(text), data_(text.data()), lineBreak_(lineBreak) {}

    // The text is written at data[0, written) while its lines are read from data[read,
    // size); a run of breaks consumes at least one byte before its joint of one byte, so
    // the joined text never overtakes the lines still to be read.
    bool run() {
        const std::size_t size = text_.size();
        bool joined = false;
        bool breaksBefore = false; // breaks read since the last line with text
        while (read_ < size) {
            const void* found = std::memchr(data_ + read_, lineBreak_.back(), size - read_);
            const std::size_t breakEnd =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - data_) + 1
                      : size;
            const std::size_t lineEnd = found ? breakEnd - lineBreak_.size() : size;
            if (lineEnd > read_) {
                const std::string_view line(data_ + read_, lineEnd - read_);
                if (breaksBefore)
                    putJoint(line);
                std::memmove(data_ + written_, line.data(), line.size());
                written_ += line.size();
                breaksBefore = false;
            }
            joined = joined || found != nullptr;
            breaksBefore = breaksBefore || found != nullptr;
            read_ = breakEnd;
        }
        if (breaksBefore)
            putJoint({});
        text_.resize(written_);
        return joined;
    }

  private:
    void putJoint(std::string_view next) {
        const std::string_view written(data_, written_);
        if ((endsWithZeroWidthSpace(written) || beginsWithZeroWidthSpace(next)) && !inTag())
            return;
        data_[written_++] = ' ';
    }

    // Whether the last "<" or ">" written is a "<". Each call looks back only as far as the
    // one before it, so the text is read once however many breaks it holds.
    bool inTag() {
        for (std::size_t at = written_; at > lookedAt_; --at) {
            if (data_[at - 1] == '<' || data_[at - 1] == '>') {
                lastAngle_ = data_[at - 1];
                break;
            }
        }
        lookedAt_ = written_;
        return lastAngle_ == '<';
    }

    std::string& text_;
    char* const data_;
    const std::string_view lineBreak_;
    std::size_t written_ = 0;
    std::size_t read_ = 0;
    std::size_t lookedAt_ = 0;
    char lastAngle_ = '>';
};

// The final line break stays out of the join and comes back behind the one line, unless
// the join leaves nothing.
template <class Join>
bool joinedIntoOneLine(std::string& text, std::string_view lineBreak, Join&& join) {
    if (text.empty())
        return false;
    text.resize(text.size() - lineBreak.size());
    const bool joined = join(text);
    if (text.empty())
        return true;
    text += lineBreak;
    return joined;
}

} // namespace

bool runLinesTogether(std::string& text, std::string_view lineBreak) {
    return joinedIntoOneLine(
        text, lineBreak, [&](std::string& lines) { return removeLineBreaks(lines, lineBreak); });
}

bool runLinesTogetherAsShown(std::string& text, std::string_view lineBreak) {
    return joinedIntoOneLine(
        text, lineBreak, [&](std::string& lines) { return ShownJoiner(lines, lineBreak).run(); });
}
