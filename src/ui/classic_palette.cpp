/*
 * Builds one fixed light palette, whatever the desktop's theme, which the windows set on
 * themselves; only disabled text differs between colour groups.
 */
#include "ui/classic_palette.h"

QPalette classicPalette() {
    const QColor buttonFace(0xF0, 0xF0, 0xF0);
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor black(0x00, 0x00, 0x00);
    const QColor grayText(0x6D, 0x6D, 0x6D);
    // Arguments in QPalette's order: window text, button, light, dark, mid, text, bright text,
    // base, window; dark and mid share one grey.
    QPalette colours(black, buttonFace, white, QColor(0xA0, 0xA0, 0xA0), QColor(0xA0, 0xA0, 0xA0),
                     black, white, white, buttonFace);
    colours.setColor(QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
    colours.setColor(QPalette::Shadow, QColor(0x69, 0x69, 0x69));
    colours.setColor(QPalette::ButtonText, black);
    colours.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
    colours.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
    colours.setColor(QPalette::HighlightedText, white);
    colours.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    colours.setColor(QPalette::ToolTipText, black);
    colours.setColor(QPalette::PlaceholderText, grayText);
    colours.setColor(QPalette::Link, QColor(0x00, 0x66, 0xCC));
    colours.setColor(QPalette::LinkVisited, QColor(0x80, 0x00, 0x80));
    // Comes last: setColor without a group sets every group, so a later such call would undo the
    // greyed disabled text.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colours.setColor(QPalette::Disabled, role, grayText);
    return colours;
}
