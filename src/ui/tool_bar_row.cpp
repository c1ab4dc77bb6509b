/*
 * Lays out a bar's items as one row. sizeHint adds up the items' preferred widths, keeps the
 * tallest height and adds the margins. setGeometry places each item at its preferred width from
 * the left of the contents rect, as tall as that rect. The layout owns its items: the destructor
 * deletes those still held, and takeAt hands one back to its caller.
 */
#include "ui/tool_bar_row.h"

#include <algorithm>

ToolBarRow::ToolBarRow(QWidget* bar) : QLayout(bar) {}

ToolBarRow::~ToolBarRow() {
    qDeleteAll(items_);
}

void ToolBarRow::addItem(QLayoutItem* item) {
    items_.append(item);
}

int ToolBarRow::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* ToolBarRow::itemAt(int index) const {
    return items_.value(index);
}

QLayoutItem* ToolBarRow::takeAt(int index) {
    // An index outside the list gives null and removes nothing, so a caller that loops until null
    // stops cleanly.
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize ToolBarRow::sizeHint() const {
    QSize row;
    for (const QLayoutItem* item : items_) {
        const QSize size = item->sizeHint();
        row = {row.width() + size.width(), std::max(row.height(), size.height())};
    }
    return row.grownBy(contentsMargins());
}

QSize ToolBarRow::minimumSize() const {
    return {0, sizeHint().height()};
}

void ToolBarRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inside = contentsRect();
    int left = inside.left();
    for (QLayoutItem* item : items_) {
        const int width = item->sizeHint().width();
        item->setGeometry({left, inside.top(), width, inside.height()});
        left += width;
    }
}
