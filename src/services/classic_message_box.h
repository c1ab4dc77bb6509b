#pragma once

#include <QMessageBox>

class QLabel;

// A message box as the desktop's classic one looks: the program's title as caption, the
// text as plain characters, one plain "OK" button centred below it, and the box's frame
// centred on the screen, and never narrower than a title bar needs to show the caption
// whole. Without an icon, the text stands centred over the button.
class ClassicMessageBox : public QMessageBox {
  public:
    ClassicMessageBox(Icon icon, const QString& text);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* textLabel() const;
    void setTextAcrossTheBox();
    void holdTheCaptionWhole(QWidget& buttonRow);
};
