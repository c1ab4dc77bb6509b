#pragma once

#include <QLayout>
#include <QList>

// The row of a classic tool bar: its items stand left to right, each as wide as it asks to
// be, and a bar narrower than the row cuts the row off at its right edge. A box layout
// would squeeze the items instead, so that a label lost the end of its text, or all of it.
class ToolBarRow : public QLayout {
  public:
    explicit ToolBarRow(QWidget* bar);
    ~ToolBarRow() override;
    ToolBarRow(const ToolBarRow&) = delete;
    ToolBarRow& operator=(const ToolBarRow&) = delete;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    // Only the height: the bar may be as narrow as its window.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    QList<QLayoutItem*> items_;
};
