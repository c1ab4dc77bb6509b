#include "ui/key_preview.h"

#include <QApplication>
#include <QKeyEvent>

KeyPreview::KeyPreview(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
    for (QWidget* control : window->findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    // Every key press comes after its shortcut override: a new key begins.
    if (event->type() == QEvent::ShortcutOverride)
        seenKey_ = nullptr;
    // A key goes to the focused control (the window itself when none has the focus) and,
    // when that control leaves it, on to its parents, each passing this filter again: only
    // the first receiver counts. A handler may move the focus meanwhile (closing the
    // window does), so a key once seen is not seen again on its way up.
    if (event->type() == QEvent::KeyPress && event != seenKey_) {
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* firstReceiver = QApplication::focusWidget();
        if (firstReceiver == nullptr)
            firstReceiver = window_;
        if (watched == firstReceiver) {
            seenKey_ = event;
            emit keyDown(key->key());
            if (!key->text().isEmpty())
                emit keyTyped(key->text().front());
        }
    }
    return QObject::eventFilter(watched, event);
}
