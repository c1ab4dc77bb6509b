#pragma once

#include <QStyledItemDelegate>

// Draws a list's lines at one fixed height, each indented by its level
// (the item's data under indentRole times the step), like the folder list's tree.
class LineDelegate : public QStyledItemDelegate {
  public:
    static constexpr int indentRole = Qt::UserRole + 1;

    LineDelegate(int lineHeight, int indentStep, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    int lineHeight_;
    int indentStep_;
};
