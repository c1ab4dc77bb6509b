#pragma once

#include <QObject>
#include <QWidget>

// Key preview: every key pressed in a window, whichever of its controls has the focus,
// reaches the window's signals before the control gets the key.
class KeyPreview : public QObject {
    Q_OBJECT

  public:
    // Watches the window and every control it holds when called.
    explicit KeyPreview(QWidget* window);

  signals:
    // Every key pressed, by its key code (Qt::Key), character or not.
    void keyDown(int key);
    // Every key that types a character, after its keyDown.
    void keyTyped(QChar key);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    // The key press last reported, compared by address only and never followed.
    const QEvent* seenKey_ = nullptr;
};
