#include "ui/classic_group_box.h"

#include <QPainter>

void ClassicGroupBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const int captionHeight = fontMetrics().height();
    // The etched line: a highlight one pixel below and right of the shadow. A rectangle
    // drawn with a one-pixel pen covers one pixel more than its size in each direction.
    const QRect shadow(0, captionHeight / 2 - 1, width() - 2, height() - captionHeight / 2 - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(shadow.translated(1, 1));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(shadow);

    const QRect caption(8, 0, fontMetrics().horizontalAdvance(title()), captionHeight);
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}
