#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// A window manager gives the activation back when a window that held it goes away; without
// one the keyboard's focus falls to the screen's root window and the keys go nowhere. These
// give it back to the window that was active before, whether a manager runs or not.

// The window that takes the activation when the one to give it back to is not known or is
// no longer shown: the program's main window. Without a window manager no window of the
// program is active until the program activates one.
void setActivatedInstead(QWidget* window);

// Activates the window again, or the one set above in its stead when it is unknown, has
// gone or is hidden meanwhile; a minimized window is left as it is.
void activateAgain(QWidget* window);

// Watches a window that is shown and hidden again and again: when it is hidden while it
// is active, the window that was active when it was shown becomes active again.
class ActivationHandBack : public QObject {
  public:
    explicit ActivationHandBack(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    QPointer<QWidget> activeBefore_;
};
