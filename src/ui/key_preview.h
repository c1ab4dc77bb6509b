#pragma once

#include <QObject>
#include <QWidget>

// Key preview: every character typed in a window, whichever of its controls has the focus,
// reaches the window's keyTyped signal before the control gets the key.
class KeyPreview : public QObject {
    Q_OBJECT

  public:
    // Watches the window and every control it holds when called.
    explicit KeyPreview(QWidget* window);

  signals:
    void keyTyped(QChar key);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
};
