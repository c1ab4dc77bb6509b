/*
 * Flattens a system message into one line: each run of line breaks becomes a single space, then
 * trailing blanks and one final full stop are dropped.
 */
#include "platform/win32/cause_line.h"

namespace {

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

} // namespace

std::wstring asCauseLine(std::wstring_view message) {
    std::wstring line;
    for (const wchar_t c : message) {
        const bool lineBreak = c == L'\r' || c == L'\n';
        if (!lineBreak)
            line += c;
        else if (!line.empty() && !isBlank(line.back()))
            line += L' ';
    }
    // "Denied.\r\n" arrives here as "Denied. ", which this step and the next turn into "Denied".
    while (!line.empty() && isBlank(line.back()))
        line.pop_back();
    if (line.ends_with(L'.'))
        line.pop_back();
    return line;
}
