#pragma once

#include <QString>

class QMessageBox;

// A modal notice: the program's title as caption, the text unchanged, no icon and one
// "OK" button that Enter, Escape and the close box all press. Returns once dismissed.
void messageBox(const QString& text);

// The box's one OK button as a classic box shows it: centred below the text, a plain "OK"
// without a picture.
void centrePlainOkButton(QMessageBox& box);
