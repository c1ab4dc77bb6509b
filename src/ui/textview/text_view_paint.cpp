/*
 * Paints the visible display lines. paintEvent makes sure the layout is current, draws one row per
 * lineHeight_ from the line the vertical scroll bar points at, and draws the caret last when the
 * view has focus. For each line, only the bytes that fall within the viewport are found, by
 * walking per-byte advances from a nearby indexed point. Those bytes are drawn in up to three runs
 * so a selection gets its highlight colours, and each run is cut again at tabs.
 */
#include "ui/textview/text_view.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

void TextView::paintEvent(QPaintEvent*) {
    ensureLayout();
    QPainter painter(viewport());
    painter.setFont(drawFont_);
    const std::size_t count = displayLineCount();
    const int height = viewport()->height();
    std::size_t line = static_cast<std::size_t>(verticalScrollBar()->value());
    // The condition top < height still draws a row that is only partly visible at the bottom.
    for (int top = 0; line < count && top < height; ++line, top += lineHeight_)
        paintLine(painter, line, top);
    if (hasFocus())
        paintCaret(painter);
}

void TextView::paintLine(QPainter& painter, std::size_t displayLine, int top) const {
    const Span s = span(displayLine);
    const std::string& bytes = text_.bytes();
    // Text x of the viewport's edges. Drawing happens in viewport coordinates: the x of a
    // 5 MB line runs past what the raster engine's fixed-point glyph positions can hold.
    const double left = horizontalOffset() - margin;
    const double right = left + viewport()->width();
    LinePositions::Point first = pointBefore(displayLine, left);
    // pointBefore gives a position at or before the left edge; stepping byte by byte from it finds
    // the first byte whose right side lies past that edge. With the view scrolled to 0, left is
    // -2, so text x 0 lands at viewport x 2.
    for (; first.pos < s.end; ++first.pos) {
        const double next = advances_.after(bytes, first.pos, first.x);
        if (next > left)
            break;
        first.x = next;
    }
    std::size_t end = first.pos;
    for (double x = first.x; end < s.end && x < right; ++end)
        x = advances_.after(bytes, end, x);
    // The visible slice is widened to a character start so a UTF-8 character is never cut in two.
    while (!text_.startsCharacter(end))
        ++end;

    // Without focus, or with nothing selected, both selection bounds sit at end, so the whole
    // slice is drawn as the first run.
    const bool selecting = hasFocus() && anchor_ != caret_;
    const std::size_t selBegin =
        selecting ? std::clamp(std::min(anchor_, caret_), first.pos, end) : end;
    const std::size_t selEnd =
        selecting ? std::clamp(std::max(anchor_, caret_), first.pos, end) : end;
    const int baseline = top + ascent_;
    const QPalette& colours = palette();

    painter.setPen(colours.color(QPalette::Text));
    double x = drawRun(painter, first.pos, selBegin, first.x, -left, baseline);
    if (selBegin < selEnd) {
        const double selX = advances_.across(bytes, selBegin, selEnd, x);
        painter.fillRect(QRectF(x - left, top, selX - x, lineHeight_),
                         colours.brush(QPalette::Highlight));
        painter.setPen(colours.color(QPalette::HighlightedText));
        x = drawRun(painter, selBegin, selEnd, x, -left, baseline);
        painter.setPen(colours.color(QPalette::Text));
    }
    x = drawRun(painter, selEnd, end, x, -left, baseline);

    // A selected line break shows as a blank's width of selection after the line's text.
    const bool breakSelected = selecting && end == s.end && s.end < text_.size() &&
                               endsLine(displayLine) && std::min(anchor_, caret_) <= s.end &&
                               std::max(anchor_, caret_) > s.end;
    // The highlight for the line break shows only when the selection runs across the break byte at
    // s.end and that byte is in view. The display line must also end a real line rather than a
    // wrap, and must not be the text's last line.
    if (breakSelected)
        painter.fillRect(QRectF(x - left, top, advances_.ofByte[' '], lineHeight_),
                         colours.brush(QPalette::Highlight));
}

double TextView::drawRun(QPainter& painter, std::size_t begin, std::size_t end, double x,
                         double shift, int baseline) const {
    // Tabs are placed by the view's own tab stops, so each run between tabs is drawn on
    // its own at the x the advances give it.
    const std::string& bytes = text_.bytes();
    const auto at = [&](std::size_t pos) {
        return bytes.begin() + static_cast<std::ptrdiff_t>(pos);
    };
    while (begin < end) {
        // A tab draws nothing; it only moves x to where the advances put the next character.
        if (bytes[begin] == '\t') {
            x = advances_.after(bytes, begin, x);
            ++begin;
            continue;
        }
        const auto stop =
            static_cast<std::size_t>(std::find(at(begin), at(end), '\t') - bytes.begin());
        painter.drawText(QPointF(x + shift, baseline), decode(begin, stop));
        x = advances_.across(bytes, begin, stop, x);
        begin = stop;
    }
    return x;
}

void TextView::paintCaret(QPainter& painter) const {
    const std::size_t line = displayLineOf(caret_);
    const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
    // A caret more than a screen below the first row, or outside the viewport to the left or
    // right, is not drawn.
    if (line < first || line - first > static_cast<std::size_t>(visibleRows()))
        return;
    const double x = xOf(line, caret_) + margin - horizontalOffset();
    if (x < 0 || x > viewport()->width())
        return;
    const int top = static_cast<int>(line - first) * lineHeight_;
    painter.fillRect(QRectF(x, top, 1, lineHeight_), palette().brush(QPalette::Text));
}
