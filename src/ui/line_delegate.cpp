/*
 * Gives every list line one fixed height and moves each line's drawing rectangle right by its
 * indent level times the step.
 */
#include "ui/line_delegate.h"

LineDelegate::LineDelegate(int lineHeight, int indentStep, Width width, QObject* parent)
    : QStyledItemDelegate(parent), lineHeight_(lineHeight), indentStep_(indentStep), width_(width) {
}

QSize LineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A list lays out a line at least as wide as its view.
    if (width_ == Width::OfList)
        return {0, lineHeight_};
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    // With OfText the indent widens the hint: level 2 with step 6 adds 12 pixels to the text's
    // natural width.
    return {natural.width() + index.data(indentRole).toInt() * indentStep_, lineHeight_};
}

void LineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(option.rect.left() + index.data(indentRole).toInt() * indentStep_);
    QStyledItemDelegate::paint(painter, indented, index);
}
