#pragma once

#include <QGroupBox>

// A group box drawn as the classic control draws it: an etched frame whose top line runs
// through the middle of the caption, the caption 8 pixels in on the face colour, breaking
// that line, and nothing painted inside. Qt's styles set the caption above a rounded frame
// and shade the inside a little darker than the window around it.
class ClassicGroupBox : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
