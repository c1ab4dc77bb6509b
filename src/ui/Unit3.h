#pragma once

#include <QWidget>

// The text viewer window; created hidden at start-up, only shown and hidden afterwards.
class TForm3 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm3(QWidget* parent = nullptr);
};

extern TForm3* Form3;
