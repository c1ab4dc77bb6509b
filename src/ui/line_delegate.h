#pragma once

#include <QStyledItemDelegate>

// Draws a list's lines at one fixed height, each indented by its level
// (the item's data under indentRole times the step), like the folder list's tree.
class LineDelegate : public QStyledItemDelegate {
  public:
    static constexpr int indentRole = Qt::UserRole + 1;

    // How wide a line is: as its text, or as the list, so that a text wider than the list
    // is cut with "..." and the list never scrolls sideways, whichever line the list takes
    // the width of all its lines from (a list of uniform lines asks one line only).
    enum class Width { OfText, OfList };

    LineDelegate(int lineHeight, int indentStep, Width width, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    int lineHeight_;
    int indentStep_;
    Width width_;
};
