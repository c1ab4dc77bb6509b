#include "optimizer/work_list.h"

#include "optimizer/line_split.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

void WorkList::clear() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    lines_.clear();
    lines_.shrink_to_fit();
    joined_ = true;
}

std::string_view WorkList::line(std::size_t index) const {
    const Span& span = lines_.at(index);
    return std::string_view(bytes_).substr(span.offset, span.length);
}

void WorkList::replace(std::size_t index, std::string_view bytes) {
    Span& span = lines_.at(index);
    const std::less_equal<const char*> notAfter;
    const char* const lineBegin = bytes_.data() + span.offset;
    const bool insideLine = notAfter(lineBegin, bytes.data()) &&
                            notAfter(bytes.data() + bytes.size(), lineBegin + span.length);
    if (insideLine) {
        if (bytes.size() == span.length)
            return;
        span = {static_cast<std::size_t>(bytes.data() - bytes_.data()), bytes.size()};
    } else {
        const std::string copy(bytes); // bytes may point into bytes_, which append moves
        span = {bytes_.size(), copy.size()};
        bytes_ += copy;
    }
    joined_ = false;
}

void WorkList::remove(std::size_t index) {
    if (index >= lines_.size())
        throw std::out_of_range("WorkList::remove");
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    joined_ = false;
}

void WorkList::removeIf(const std::function<bool(std::string_view)>& drop) {
    const auto removed = std::erase_if(lines_, [&](const Span& span) {
        return drop(std::string_view(bytes_).substr(span.offset, span.length));
    });
    if (removed != 0)
        joined_ = false;
}

void WorkList::setText(std::string text) {
    lines_.clear();
    bool allCrLf = true;
    std::size_t joinedLength = 0;
    const std::size_t used =
        splitLines(text, [&](std::size_t offset, std::size_t length, bool crLf) {
            lines_.push_back({offset, length});
            allCrLf = allCrLf && crLf;
            joinedLength += length + 2;
        });
    bytes_ = std::move(text);
    joined_ = allCrLf && joinedLength == used && used == bytes_.size();
}

std::size_t WorkList::joinedSize() const {
    std::size_t size = 0;
    for (const Span& span : lines_)
        size += span.length + 2;
    return size;
}

void WorkList::makeJoined() {
    if (joined_)
        return;
    std::string joined;
    joined.reserve(joinedSize());
    for (Span& span : lines_) {
        joined.append(bytes_, span.offset, span.length);
        span.offset = joined.size() - span.length;
        joined += "\r\n";
    }
    bytes_ = std::move(joined);
    joined_ = true;
}

std::string_view WorkList::joinedText() {
    makeJoined();
    return bytes_;
}

void WorkList::editJoinedText(const std::function<void(std::string&)>& edit) {
    makeJoined();
    std::string text = std::move(bytes_);
    lines_.clear();
    edit(text);
    setText(std::move(text));
}

std::string WorkList::takeJoinedText() {
    makeJoined();
    std::string text = std::move(bytes_);
    clear();
    return text;
}
