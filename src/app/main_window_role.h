#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Gives a window the part of the program's main window: closing it ends the program, also
// while other windows are shown, and minimizing it takes the program's other shown windows
// with it; restoring it brings them back.
class MainWindowRole : public QObject {
    Q_OBJECT

  public:
    MainWindowRole(QWidget* mainWindow, QList<QWidget*> otherWindows);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void followWindowState(Qt::WindowStates oldState);

    QWidget* mainWindow_;
    QList<QWidget*> otherWindows_;
    QList<QPointer<QWidget>> minimizedWithMain_;
};
