#pragma once

#include <QObject>
#include <QWidget>

// Keeps a top-level window off the desktop's task bar and pager, so that the program has
// one entry there, the main window's, while the window stays a window of its own beside the
// others: no window owns it. On X11 each showing asks it of the window manager anew, since
// the manager forgets a window's state when the window is hidden; elsewhere it does nothing.
class OffTheTaskBar : public QObject {
  public:
    explicit OffTheTaskBar(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
};
