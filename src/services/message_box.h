#pragma once

#include <QString>

// A modal notice: the program's title as caption, the text unchanged, no icon and one
// "OK" button that Enter, Escape and the close box all press. Returns once dismissed.
void messageBox(const QString& text);
