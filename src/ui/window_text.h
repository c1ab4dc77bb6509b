#pragma once

#include <QString>
#include <string_view>

// A text of the windows' own (window_logic/window_texts.h), which is UTF-8.
inline QString windowText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
