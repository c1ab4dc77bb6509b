#pragma once

#include <QWidget>

// The help and about window; created hidden at start-up, only shown and hidden afterwards.
class TForm2 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);
};

extern TForm2* Form2;
