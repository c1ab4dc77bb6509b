/*
 * Ties other windows to a main window through an event filter: closing the main window quits the
 * application, minimizing it minimizes the visible other windows, and restoring it restores just
 * those.
 */
#include "app/main_window_role.h"

#include <QCoreApplication>
#include <QWindowStateChangeEvent>

MainWindowRole::MainWindowRole(QWidget* mainWindow, QList<QWidget*> otherWindows)
    : QObject(mainWindow), mainWindow_(mainWindow), otherWindows_(std::move(otherWindows)) {
    mainWindow_->installEventFilter(this);
}

bool MainWindowRole::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mainWindow_) {
        if (event->type() == QEvent::Close)
            QCoreApplication::quit();
        else if (event->type() == QEvent::WindowStateChange)
            followWindowState(static_cast<QWindowStateChangeEvent*>(event)->oldState());
    }
    return QObject::eventFilter(watched, event);
}

void MainWindowRole::followWindowState(Qt::WindowStates oldState) {
    const bool minimized = mainWindow_->isMinimized();
    // Acts only on the change into the minimized state, judged by the old state, so repeated state
    // events while minimized do not rebuild the list.
    if (minimized && !(oldState & Qt::WindowMinimized)) {
        minimizedWithMain_.clear();
        for (QWidget* window : otherWindows_) {
            if (window->isVisible() && !window->isMinimized()) {
                minimizedWithMain_.append(window);
                window->showMinimized();
            }
        }
    } else if (!minimized && (oldState & Qt::WindowMinimized)) {
        // A QPointer turns null when its window is destroyed meanwhile, so that window is skipped.
        for (const QPointer<QWidget>& window : minimizedWithMain_)
            if (window)
                window->showNormal();
        minimizedWithMain_.clear();
    }
}
