#include "window_logic/view_text.h"

#include "base/utf8_sequence.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Turns every CR, with the LF after it if there is one, into a single LF; the bytes only
// move towards the front, so the file's own buffer holds the result. A page without CR
// costs one search.
void joinLineBreaks(std::string& bytes) {
    char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* from = static_cast<const char*>(std::memchr(begin, '\r', bytes.size()));
    if (from == nullptr)
        return;
    char* to = begin + (from - begin);
    while (from < end) {
        // from points at a CR.
        *to++ = '\n';
        ++from;
        if (from < end && *from == '\n')
            ++from;
        const auto* cr = static_cast<const char*>(std::memchr(from, '\r', end - from));
        const char* runEnd = cr == nullptr ? end : cr;
        std::memmove(to, from, runEnd - from);
        to += runEnd - from;
        from = runEnd;
    }
    bytes.resize(static_cast<std::size_t>(to - begin));
}

std::size_t breaksIn(const char* from, const char* to) {
    std::size_t count = 0;
    for (; from < to; ++from)
        count += *from == '\n';
    return count;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = validSequenceLength(text.substr(i));
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

} // namespace

ViewText::ViewText() : breaksBefore_{0} {}

ViewText ViewText::fromFileBytes(std::string raw) {
    ViewText text;
    joinLineBreaks(raw);
    text.bytes_ = std::move(raw);
    text.utf8_ = isValidUtf8(text.bytes_);
    text.countBreaks();
    return text;
}

void ViewText::countBreaks() {
    const std::size_t blocks = bytes_.size() / blockSize + 1;
    breaksBefore_.assign(blocks, 0);
    const char* const data = bytes_.data();
    for (std::size_t k = 1; k < blocks; ++k)
        breaksBefore_[k] =
            breaksBefore_[k - 1] + breaksIn(data + (k - 1) * blockSize, data + k * blockSize);
    breaks_ = breaksBefore_.back() + breaksIn(data + (blocks - 1) * blockSize, data + size());
}

std::size_t ViewText::lineStart(std::size_t line) const {
    if (line == 0)
        return 0;
    // The line starts after the line-th LF, which lies in the last block that has fewer
    // LFs than that before it.
    const auto after = std::upper_bound(breaksBefore_.begin(), breaksBefore_.end(), line - 1);
    const auto block = static_cast<std::size_t>(after - breaksBefore_.begin()) - 1;
    std::size_t pos = block * blockSize;
    for (std::size_t left = line - breaksBefore_[block];; ++pos) {
        if (bytes_[pos] == '\n' && --left == 0)
            return pos + 1;
    }
}

std::size_t ViewText::lineEnd(std::size_t line) const {
    return line < breaks_ ? lineStart(line + 1) - 1 : bytes_.size();
}

std::size_t ViewText::lineOf(std::size_t pos) const {
    const std::size_t block = pos / blockSize;
    const char* const data = bytes_.data();
    return breaksBefore_[block] + breaksIn(data + block * blockSize, data + pos);
}
