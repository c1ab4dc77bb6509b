#include "optimizer/text_edits.h"

#include "optimizer/blank_bytes.h"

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

// The text is kept as out = data[0, written) followed by rest = data[read, size); out never
// holds a whole opener, and written <= read, so both live in the one buffer.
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
    std::size_t openerAcrossSeam() const {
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
        read_ += opener.size();
        return true;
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
// The joint is never longer than the break, so the text shrinks or keeps its size in place.
bool replaceLineBreaks(std::string& text, std::string_view lineBreak, std::string_view joint) {
    const char last = lineBreak.back();
    const std::size_t before = lineBreak.size() - 1;
    char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t written = 0;
    std::size_t read = 0;
    bool replaced = false;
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
        std::memcpy(data + written, joint.data(), joint.size());
        written += joint.size();
        ++read;
        replaced = true;
    }
    text.resize(written);
    return replaced;
}

} // namespace

bool runLinesTogether(std::string& text, std::string_view lineBreak, std::string_view joint) {
    if (text.empty())
        return false;
    text.resize(text.size() - lineBreak.size());
    const bool joined = replaceLineBreaks(text, lineBreak, joint);
    if (text.empty())
        return true;
    text += lineBreak;
    return joined;
}
