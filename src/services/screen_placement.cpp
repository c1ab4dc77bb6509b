#include "services/screen_placement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

QMargins frameOf(const QWindow* window) {
    return window != nullptr ? window->frameMargins() : QMargins();
}

// The frame the window manager gives the window: its own once it is framed, before that the
// frame of another shown window of the program.
QMargins expectedFrame(const QWidget& window) {
    if (const QMargins own = frameOf(window.windowHandle()); !own.isNull())
        return own;
    for (const QWindow* other : QGuiApplication::topLevelWindows())
        if (other->isVisible() && !frameOf(other).isNull())
            return other->frameMargins();
    return {};
}

void place(QWidget& window, const QMargins& frame, std::optional<QSize> outerSize) {
    const QWidget* active = QApplication::activeWindow();
    const QRect screen = (active != nullptr ? active : &window)->screen()->availableGeometry();
    const QSize client = outerSize ? outerSize->shrunkBy(frame) : window.size();
    window.setGeometry(centredClientArea(screen, client, frame));
}

// Places the window again when its first exposure, after it was mapped and framed, shows a
// frame other than the one it was placed for.
class FrameCorrection : public QObject {
  public:
    FrameCorrection(QWidget& window, const QMargins& assumed, std::optional<QSize> outerSize)
        : QObject(&window), window_(window), assumed_(assumed), outerSize_(outerSize) {
        window.windowHandle()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
            if (const QMargins actual = window_.windowHandle()->frameMargins(); actual != assumed_)
                place(window_, actual, outerSize_);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& window_;
    QMargins assumed_;
    std::optional<QSize> outerSize_;
};

} // namespace

QRect centredClientArea(const QRect& screen, const QSize& client, const QMargins& frame) {
    const QSize outer = client.grownBy(frame);
    const QPoint frameCorner(screen.x() + (screen.width() - outer.width()) / 2,
                             screen.y() + (screen.height() - outer.height()) / 2);
    return {frameCorner + QPoint(frame.left(), frame.top()), client};
}

void centreOnScreen(QWidget& window, std::optional<QSize> outerSize) {
    window.winId(); // the native window, whose frame is asked for and watched
    const QMargins frame = expectedFrame(window);
    place(window, frame, outerSize);
    new FrameCorrection(window, frame, outerSize);
}
