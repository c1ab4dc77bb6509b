#include "ui/centred_at_first_show.h"

#include <QEvent>
#include <QScreen>

CentredAtFirstShow::CentredAtFirstShow(QWidget* window) : QObject(window) {
    window->installEventFilter(this);
}

bool CentredAtFirstShow::eventFilter(QObject* watched, QEvent* event) {
    // Show comes before the window is mapped, so it never flashes at its old place.
    if (event->type() == QEvent::Show && watched == parent()) {
        auto* window = static_cast<QWidget*>(watched);
        window->move(window->screen()->availableGeometry().center() - window->rect().center());
        window->removeEventFilter(this);
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}
