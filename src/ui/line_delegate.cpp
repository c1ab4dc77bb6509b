#include "ui/line_delegate.h"

LineDelegate::LineDelegate(int lineHeight, int indentStep, QObject* parent)
    : QStyledItemDelegate(parent), lineHeight_(lineHeight), indentStep_(indentStep) {}

QSize LineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    return {natural.width() + index.data(indentRole).toInt() * indentStep_, lineHeight_};
}

void LineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(option.rect.left() + index.data(indentRole).toInt() * indentStep_);
    QStyledItemDelegate::paint(painter, indented, index);
}
