#include "services/activation.h"

#include <QApplication>
#include <QEvent>

namespace {

QPointer<QWidget>& activatedInstead() {
    static QPointer<QWidget> window;
    return window;
}

} // namespace

void setActivatedInstead(QWidget* window) {
    activatedInstead() = window;
}

void activateAgain(QWidget* window) {
    if (window == nullptr || !window->isVisible())
        window = activatedInstead();
    if (window != nullptr && window->isVisible() && !window->isMinimized())
        window->activateWindow();
}

ActivationHandBack::ActivationHandBack(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

bool ActivationHandBack::eventFilter(QObject* watched, QEvent* event) {
    // Show and Hide sent by the program itself, not the window system's when the window is
    // minimized or restored: the window that was active is known before this one is mapped,
    // and the system has not yet moved the activation when this one is unmapped.
    if (watched == window_ && !event->spontaneous()) {
        QWidget* active = QApplication::activeWindow();
        if (event->type() == QEvent::Show && active != window_)
            activeBefore_ = active;
        else if (event->type() == QEvent::Hide && (active == window_ || active == nullptr))
            activateAgain(activeBefore_);
    }
    return QObject::eventFilter(watched, event);
}
