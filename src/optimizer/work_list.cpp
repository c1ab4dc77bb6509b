#include "optimizer/work_list.h"

#include "optimizer/blank_bytes.h"
#include "optimizer/line_split.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

void WorkList::clear() {
    takeText({}, true);
}

void WorkList::takeText(std::string text, bool joined) {
    bytes_ = std::move(text);
    lines_.clear();
    lines_.shrink_to_fit();
    split_ = false;
    pendingTrim_ = false;
    pendingDropBlank_ = false;
    joined_ = joined;
}

void WorkList::setText(std::string text) {
    takeText(std::move(text), false);
}

template <class OnLine> void WorkList::forEachPendingLine(OnLine&& onLine) const {
    splitLines(bytes_, [&](std::string_view line, std::size_t breakLength) {
        const char* const next = line.data() + line.size() + breakLength;
        if (pendingTrim_)
            line = trimBlankBytes(line);
        if (!pendingDropBlank_ || !isBlankLine(line))
            onLine(line, next);
    });
}

namespace {

// Builds the joined text over the text it comes from, as long as no line overtakes the
// bytes still to be read; only then does it move on to a new buffer. A page with CR LF
// breaks, or with blanks to trim, is joined without a second buffer.
class InPlaceJoiner {
  public:
    explicit InPlaceJoiner(std::string& text) : text_(text) {}

    void add(std::string_view line, const char* next) {
        char* const begin = text_.data();
        if (!spilled_ && begin + written_ + line.size() + 2 <= next) {
            std::memmove(begin + written_, line.data(), line.size());
            std::memcpy(begin + written_ + line.size(), "\r\n", 2);
            written_ += line.size() + 2;
            return;
        }
        // The last line may end the page without a break; the room a loaded page keeps
        // behind its bytes takes the CR LF then.
        if (!spilled_ && next == begin + text_.size()) {
            std::memmove(begin + written_, line.data(), line.size());
            text_.resize(written_ + line.size());
            text_.append("\r\n", 2);
            written_ = text_.size();
            return;
        }
        if (!spilled_) {
            spill_.reserve(written_ +
                           2 * static_cast<std::size_t>(begin + text_.size() - line.data()) + 2);
            spill_.append(begin, written_);
            spilled_ = true;
        }
        spill_.append(line);
        spill_.append("\r\n", 2);
    }

    std::string finish() {
        if (spilled_)
            return std::move(spill_);
        text_.resize(written_);
        return std::move(text_);
    }

  private:
    std::string& text_;
    std::string spill_;
    std::size_t written_ = 0;
    bool spilled_ = false;
};

} // namespace

void WorkList::ensureSplit() {
    if (split_)
        return;
    lines_.clear();
    forEachPendingLine([&](std::string_view line, const char*) {
        lines_.push_back({static_cast<std::size_t>(line.data() - bytes_.data()), line.size()});
    });
    split_ = true;
    pendingTrim_ = false;
    pendingDropBlank_ = false;
}

std::size_t WorkList::count() {
    ensureSplit();
    return lines_.size();
}

std::string_view WorkList::line(std::size_t index) {
    ensureSplit();
    const Span& span = lines_.at(index);
    return std::string_view(bytes_).substr(span.offset, span.length);
}

void WorkList::replace(std::size_t index, std::string_view bytes) {
    ensureSplit();
    Span& span = lines_.at(index);
    const std::less_equal<const char*> notAfter;
    const char* const begin = bytes_.data();
    const bool inText = notAfter(begin, bytes.data()) &&
                        notAfter(bytes.data() + bytes.size(), begin + bytes_.size());
    if (inText) {
        span = {static_cast<std::size_t>(bytes.data() - begin), bytes.size()};
    } else {
        span = {bytes_.size(), bytes.size()};
        bytes_.append(bytes);
    }
    joined_ = false;
}

void WorkList::remove(std::size_t index) {
    ensureSplit();
    if (index >= lines_.size())
        throw std::out_of_range("WorkList::remove");
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    joined_ = false;
}

void WorkList::removeIf(const std::function<bool(std::string_view)>& drop) {
    ensureSplit();
    std::erase_if(lines_, [&](const Span& span) {
        return drop(std::string_view(bytes_).substr(span.offset, span.length));
    });
    joined_ = false;
}

void WorkList::trimAllLines() {
    if (!split_) {
        pendingTrim_ = true;
        joined_ = false;
        return;
    }
    for (Span& span : lines_) {
        const std::string_view trimmed =
            trimBlankBytes(std::string_view(bytes_).substr(span.offset, span.length));
        span = {static_cast<std::size_t>(trimmed.data() - bytes_.data()), trimmed.size()};
    }
    joined_ = false;
}

void WorkList::removeBlankLines() {
    if (!split_) {
        pendingDropBlank_ = true;
        joined_ = false;
        return;
    }
    removeIf(isBlankLine);
}

std::size_t WorkList::joinedSize() {
    if (joined_)
        return bytes_.size();
    std::size_t size = 0;
    if (split_) {
        for (const Span& span : lines_)
            size += span.length + 2;
    } else {
        forEachPendingLine([&](std::string_view line, const char*) { size += line.size() + 2; });
    }
    return size;
}

std::string_view WorkList::joinedText() {
    if (joined_)
        return bytes_;
    if (split_) {
        std::string joined;
        joined.reserve(joinedSize());
        for (const Span& span : lines_) {
            joined.append(bytes_, span.offset, span.length);
            joined.append("\r\n", 2);
        }
        takeText(std::move(joined), true);
    } else {
        InPlaceJoiner joiner(bytes_);
        forEachPendingLine(
            [&](std::string_view line, const char* next) { joiner.add(line, next); });
        takeText(joiner.finish(), true);
    }
    return bytes_;
}

void WorkList::editJoinedText(const std::function<void(std::string&)>& edit, EditKeeps keeps) {
    joinedText();
    std::string text = std::move(bytes_);
    edit(text);
    takeText(std::move(text), keeps == EditKeeps::JoinedShape);
}

std::string WorkList::takeJoinedText() {
    joinedText();
    std::string text = std::move(bytes_);
    clear();
    return text;
}
