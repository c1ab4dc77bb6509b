#pragma once

#include <QFont>

// The font of the program's windows: the classic dialog font, 8 points at 96 dots per inch.
// Where it is missing, the desktop's sans-serif stands in at the same 11 pixels.
inline QFont windowFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}
