/*
 * Holds a page's text and defers line edits: setText stores the raw bytes, while trimAllLines and
 * removeBlankLines only note the request. The first call that needs the joined text then does the
 * join, with both edits, in one sweep. Every reader (an edit, isAsLoaded, takeJoinedText) joins
 * first, so notes given after setText still take effect.
 */
#include "optimizer/work_list.h"

#include "optimizer/join_in_place.h"

void WorkList::clear() {
    takeText({}, true);
    asLoaded_ = true;
}

void WorkList::takeText(std::string text, bool joined) {
    bytes_ = std::move(text);
    pendingTrim_ = false;
    pendingDropBlank_ = false;
    joined_ = joined;
}

void WorkList::setText(std::string text, std::string_view lineBreak) {
    lineBreak_ = lineBreak;
    takeText(std::move(text), false);
    asLoaded_ = true;
}

void WorkList::trimAllLines() {
    pendingTrim_ = true;
    joined_ = false;
}

void WorkList::removeBlankLines() {
    pendingDropBlank_ = true;
    joined_ = false;
}

std::string_view WorkList::joinedText() {
    if (joined_)
        return bytes_;
    const bool unchanged = joinLinesInPlace(bytes_, pendingTrim_, pendingDropBlank_, lineBreak_);
    // takeText clears the pending trim and drop, so a later join does not apply them a second
    // time.
    takeText(std::move(bytes_), true);
    asLoaded_ = asLoaded_ && unchanged;
    return bytes_;
}

void WorkList::editJoinedText(const std::function<bool(std::string&)>& edit) {
    joinedText();
    const bool changed = edit(bytes_);
    asLoaded_ = asLoaded_ && !changed;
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
