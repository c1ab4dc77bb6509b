#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

// The client area of a window whose frame, with those margins around a client area of that
// size, stands centred on the screen area.
QRect centredClientArea(const QRect& screen, const QSize& client, const QMargins& frame);

// Places a top-level window that is being shown, before it is mapped, so that its frame
// stands centred on the screen of the program's active window. Given an outer size, the
// window is sized so that its frame has that size; otherwise it keeps its client size.
//
// A window manager frames a window only once it is mapped: until then the frame is taken to
// be that of another framed window of the program, and when the window's own frame turns
// out different, it corrects the size and the place once. Without a window manager there
// is no frame: the client area is the whole window.
void centreOnScreen(QWidget& window, std::optional<QSize> outerSize = std::nullopt);
