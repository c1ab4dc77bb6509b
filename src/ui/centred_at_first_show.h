#pragma once

#include <QObject>
#include <QSize>
#include <QWidget>
#include <optional>

// Centres a window on its screen, by its frame, the first time it is shown; given an outer
// size, the window is sized then so that its frame has that size. Afterwards the window
// opens again where it was left, at the size it was left, so it lets go of the window after
// that first showing.
class CentredAtFirstShow : public QObject {
    Q_OBJECT

  public:
    explicit CentredAtFirstShow(QWidget* window, std::optional<QSize> outerSize = std::nullopt);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::optional<QSize> outerSize_;
};
