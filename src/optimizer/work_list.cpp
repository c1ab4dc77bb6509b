#include "optimizer/work_list.h"

#include "optimizer/blank_bytes.h"
#include "optimizer/join_in_place.h"
#include "optimizer/line_split.h"

#include <algorithm>
#include <stdexcept>

void WorkList::clear() {
    takeText({}, true);
    asLoaded_ = true;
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

void WorkList::setText(std::string text, std::string_view lineBreak) {
    lineBreak_ = lineBreak;
    takeText(std::move(text), false);
    asLoaded_ = true;
}

template <class OnLine> void WorkList::forEachPendingLine(OnLine&& onLine) const {
    splitLines(bytes_, [&](std::string_view line) {
        if (pendingTrim_)
            line = trimBlankBytes(line);
        if (!pendingDropBlank_ || !isBlankLine(line))
            onLine(line);
    });
}

void WorkList::ensureSplit() {
    if (split_)
        return;
    lines_.clear();
    forEachPendingLine([&](std::string_view line) {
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
    return bytesOf(span);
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
    markChanged();
}

void WorkList::remove(std::size_t index) {
    ensureSplit();
    if (index >= lines_.size())
        throw std::out_of_range("WorkList::remove");
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    markChanged();
}

void WorkList::removeIf(const std::function<bool(std::string_view)>& drop) {
    ensureSplit();
    std::erase_if(lines_, [&](const Span& span) { return drop(bytesOf(span)); });
    markChanged();
}

void WorkList::trimAllLines() {
    if (!split_) {
        pendingTrim_ = true;
        joined_ = false;
        return;
    }
    for (Span& span : lines_) {
        const std::string_view trimmed = trimBlankBytes(bytesOf(span));
        span = {static_cast<std::size_t>(trimmed.data() - bytes_.data()), trimmed.size()};
    }
    markChanged();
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
            size += span.length + lineBreak_.size();
    } else {
        forEachPendingLine([&](std::string_view line) { size += line.size() + lineBreak_.size(); });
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
            joined.append(bytesOf(span));
            joined.append(lineBreak_);
        }
        takeText(std::move(joined), true);
        asLoaded_ = false;
    } else {
        const bool unchanged =
            joinLinesInPlace(bytes_, pendingTrim_, pendingDropBlank_, lineBreak_);
        takeText(std::move(bytes_), true);
        asLoaded_ = asLoaded_ && unchanged;
    }
    return bytes_;
}

void WorkList::editJoinedText(const std::function<bool(std::string&)>& edit, EditKeeps keeps) {
    joinedText();
    std::string text = std::move(bytes_);
    const bool changed = edit(text);
    const bool unchanged = asLoaded_ && !changed;
    takeText(std::move(text), keeps == EditKeeps::JoinedShape);
    asLoaded_ = unchanged;
}

void WorkList::replaceJoinedText(std::string text, bool asLoaded) {
    takeText(std::move(text), true);
    asLoaded_ = asLoaded;
}

bool WorkList::isAsLoaded() {
    joinedText();
    return asLoaded_;
}

std::string WorkList::takeJoinedText() {
    joinedText();
    std::string text = std::move(bytes_);
    clear();
    return text;
}
