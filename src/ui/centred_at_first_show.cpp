#include "ui/centred_at_first_show.h"

#include "services/screen_placement.h"

#include <QEvent>

CentredAtFirstShow::CentredAtFirstShow(QWidget* window, std::optional<QSize> outerSize)
    : QObject(window), outerSize_(outerSize) {
    window->installEventFilter(this);
}

bool CentredAtFirstShow::eventFilter(QObject* watched, QEvent* event) {
    // Show comes before the window is mapped, so it never flashes at its old place.
    if (event->type() == QEvent::Show && watched == parent()) {
        centreOnScreen(*static_cast<QWidget*>(watched), outerSize_);
        watched->removeEventFilter(this);
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}
