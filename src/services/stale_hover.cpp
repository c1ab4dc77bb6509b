/*
 * Compares each widget's under-mouse flag with the cursor's actual position and sends a Leave
 * event to every widget the cursor has left.
 */
#include "services/stale_hover.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

void forgetStaleHover() {
    const QPoint cursor = QCursor::pos();
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->testAttribute(Qt::WA_UnderMouse) ||
            widget->rect().contains(widget->mapFromGlobal(cursor)))
            continue;
        widget->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
        // Repaints the widget so that a raised tool button is drawn flat again.
        widget->update();
    }
}
