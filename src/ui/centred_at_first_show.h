#pragma once

#include <QObject>
#include <QWidget>

// Centres a window on its screen the first time it is shown. Afterwards the window opens
// again where it was left, so it lets go of the window after that first showing.
class CentredAtFirstShow : public QObject {
    Q_OBJECT

  public:
    explicit CentredAtFirstShow(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
