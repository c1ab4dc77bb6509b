#include "optimizer/text_edits.h"

#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view opener = "<!--";
constexpr std::string_view closer = "-->";

// "!" is rare in pages while "<" opens every tag, so the search looks for the "!".
std::size_t findOpener(std::string_view text) {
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

// The text is kept as out = data[0, written) followed by rest = data[read, size); out never
// holds a whole opener, and written <= read, so both live in the one buffer.
class CommentRemover {
  public:
    explicit CommentRemover(std::string& text) : text_(text), data_(text.data()) {}

    void run() {
        while (takeNextOpener()) {
            if (!skipPastCloser()) {
                keepUnclosedRest();
                break;
            }
        }
        text_.resize(written_);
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
        const std::size_t found = findOpener(rest());
        const std::size_t kept = found == std::string_view::npos ? rest().size() : found;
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

    void keepUnclosedRest() {
        std::memcpy(data_ + written_, opener.data(), opener.size());
        written_ += opener.size();
        std::memmove(data_ + written_, data_ + read_, rest().size());
        written_ += rest().size();
        read_ = text_.size();
    }

    std::string& text_;
    char* data_;
    std::size_t written_ = 0;
    std::size_t read_ = 0;
};

} // namespace

void removeComments(std::string& text) {
    CommentRemover(text).run();
}

void removeCrLfPairs(std::string& text) {
    char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t written = 0;
    std::size_t read = 0;
    while (read < size) {
        const void* lf = std::memchr(data + read, '\n', size - read);
        const std::size_t chunk =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - (data + read))
               : size - read;
        std::memmove(data + written, data + read, chunk);
        written += chunk;
        read += chunk;
        if (!lf)
            break;
        // A CR that is left in front of this LF, however it got there, pairs with it.
        if (written > 0 && data[written - 1] == '\r')
            --written;
        else
            data[written++] = '\n';
        ++read;
    }
    text.resize(written);
}

void crLfToLf(std::string& text) {
    std::erase(text, '\r');
}
