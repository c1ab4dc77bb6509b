#pragma once

#include <QString>

// The program's title: the caption of every message box and error report. It is not
// handed to QGuiApplication::setApplicationDisplayName, because on X11 Qt would then
// append it to the title of every other window.
inline QString applicationTitle() {
    return QStringLiteral("Brisklet  ver " BRISKLET_VERSION);
}
