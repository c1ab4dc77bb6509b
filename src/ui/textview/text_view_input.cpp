/*
 * Turns key presses and mouse input into caret and selection changes. Every move ends in setCaret,
 * which places caret_ and, unless the move extends the selection, drops anchor_ onto it. It also
 * forgets the remembered column goalX_ unless the move is vertical, scrolls the caret into view
 * and repaints. The selection is the bytes between anchor_ and caret_, and positions move a whole
 * character at a time. Drags extend the selection and keep scrolling from a timer while the
 * pointer is outside the viewport; double and triple clicks select a word or a whole line.
 */
#include "ui/textview/text_view.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

void TextView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (!moveByKey(event)) {
        // Enter, Escape, Ctrl+Left, Ctrl+Right, Ctrl+W and typing belong to the window.
        event->ignore();
        return;
    }
    event->accept();
}

bool TextView::moveByKey(QKeyEvent* event) {
    // Keypad keys carry KeypadModifier, which is dropped so the keypad's arrows and Home/End act
    // like the main ones; any other modifier besides Shift and Control, such as Alt, leaves the
    // key to the window.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    const bool extend = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    const int key = event->key();
    // Control only combines with Home and End, which go to the start and end of the whole text;
    // Control with an arrow key is left to the window.
    if (control && key != Qt::Key_Home && key != Qt::Key_End)
        return false;
    const long long page = visibleRows();
    switch (key) {
    case Qt::Key_Left:
        setCaret(stepLeft(caret_), extend);
        return true;
    case Qt::Key_Right:
        setCaret(stepRight(caret_), extend);
        return true;
    case Qt::Key_Up:
        setCaret(verticalMove(caret_, -1), extend, true);
        return true;
    case Qt::Key_Down:
        setCaret(verticalMove(caret_, 1), extend, true);
        return true;
    case Qt::Key_PageUp:
        verticalScrollBar()->setValue(verticalScrollBar()->value() - static_cast<int>(page));
        setCaret(verticalMove(caret_, -page), extend, true);
        return true;
    case Qt::Key_PageDown:
        verticalScrollBar()->setValue(verticalScrollBar()->value() + static_cast<int>(page));
        setCaret(verticalMove(caret_, page), extend, true);
        return true;
    case Qt::Key_Home:
        setCaret(control ? 0 : lineHome(caret_), extend);
        return true;
    case Qt::Key_End:
        setCaret(control ? text_.size() : lineEndFrom(caret_), extend);
        return true;
    default:
        return false;
    }
}

// A step goes over one character, all its bytes in UTF-8; a line break is one held byte.
std::size_t TextView::stepLeft(std::size_t pos) const {
    if (pos == 0)
        return 0;
    do
        --pos;
    while (!text_.startsCharacter(pos));
    return pos;
}

std::size_t TextView::stepRight(std::size_t pos) const {
    if (pos >= text_.size())
        return text_.size();
    do
        ++pos;
    while (!text_.startsCharacter(pos));
    return pos;
}

std::size_t TextView::lineHome(std::size_t pos) const {
    return span(displayLineOf(pos)).begin;
}

std::size_t TextView::lineEndFrom(std::size_t pos) const {
    const std::size_t line = displayLineOf(pos);
    const Span s = span(line);
    // The end of a wrapped display line is where the next one starts.
    return endsLine(line) ? s.end : stepLeft(s.end);
}

std::size_t TextView::verticalMove(std::size_t pos, long long lines) {
    const auto line = static_cast<long long>(displayLineOf(pos));
    const auto count = static_cast<long long>(displayLineCount());
    // Moving above the first display line goes to the start of the text, and moving below the last
    // goes to its end.
    if (line + lines < 0)
        return 0;
    if (line + lines >= count)
        return text_.size();
    // goalX_ is -1 at the start of a run of vertical moves; the first move records the caret's x
    // and later ones aim for it, so passing through a short line does not pull the caret left for
    // good.
    if (goalX_ < 0)
        goalX_ = xOf(static_cast<std::size_t>(line), pos);
    return posAt(static_cast<std::size_t>(line + lines), goalX_);
}

void TextView::setCaret(std::size_t pos, bool extend, bool keepGoal) {
    if (!keepGoal)
        goalX_ = -1;
    caret_ = pos;
    if (!extend)
        anchor_ = pos;
    ensureCaretVisible();
    viewport()->update();
}

void TextView::ensureCaretVisible() {
    const auto line = static_cast<long long>(displayLineOf(caret_));
    QScrollBar* vertical = verticalScrollBar();
    const int rows = visibleRows();
    if (line < vertical->value())
        vertical->setValue(static_cast<int>(line));
    else if (line >= vertical->value() + rows)
        vertical->setValue(static_cast<int>(line - rows + 1));
    if (wrap_)
        return;
    QScrollBar* horizontal = horizontalScrollBar();
    const double x = xOf(static_cast<std::size_t>(line), caret_);
    const int room = viewport()->width() - 2 * margin;
    if (x < horizontal->value())
        horizontal->setValue(static_cast<int>(std::floor(x)));
    else if (x > horizontal->value() + room)
        horizontal->setValue(static_cast<int>(std::ceil(x)) - room);
}

std::size_t TextView::posAtPoint(QPoint point) const {
    // Integer division rounds toward zero, so a point a few pixels above the viewport would give
    // row 0; it is made -1 so that dragging above the top reaches the line before.
    const long long row = point.y() < 0 ? -1 : point.y() / lineHeight_;
    const long long last = static_cast<long long>(displayLineCount()) - 1;
    const long long line = std::clamp(verticalScrollBar()->value() + row, 0LL, last);
    return posAt(static_cast<std::size_t>(line), point.x() - margin + horizontalOffset());
}

void TextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint point = event->position().toPoint();
    // A quick third click selects the line instead of placing the caret; the check comes first
    // because Qt reports that click as an ordinary press.
    if (isThirdClick(point)) {
        selectLineAt(posAtPoint(point));
        return;
    }
    setCaret(posAtPoint(point), event->modifiers() & Qt::ShiftModifier);
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    dragPoint_ = event->position().toPoint();
    setCaret(posAtPoint(dragPoint_), true);
    // Past an edge the view goes on scrolling, and selecting, while the mouse stays there.
    if (viewport()->rect().contains(dragPoint_))
        autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start(autoScrollInterval, this);
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    autoScroll_.stop();
    offerPrimarySelection();
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    lastDoubleClick_.start();
    doubleClickPoint_ = event->position().toPoint();
    selectWordAt(posAtPoint(doubleClickPoint_));
    offerPrimarySelection();
}

void TextView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != autoScroll_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // Each tick selects to the last drag point again; since that point lies outside the viewport,
    // setCaret's scroll to the caret moves the view further on every 50 ms.
    setCaret(posAtPoint(dragPoint_), true);
}

// A press soon after a double click, where it was, is the third click of a triple click.
bool TextView::isThirdClick(QPoint point) const {
    return lastDoubleClick_.isValid() &&
           lastDoubleClick_.elapsed() < QApplication::doubleClickInterval() &&
           (point - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance();
}

// The whole line that holds pos, with its line break.
void TextView::selectLineAt(std::size_t pos) {
    // These are the text's lines between line breaks, not display lines, so a wrapped line is
    // selected whole; the last line has no break and ends at the text's end.
    const std::size_t line = text_.lineOf(pos);
    anchor_ = text_.lineStart(line);
    const bool last = line + 1 == text_.lineCount();
    setCaret(last ? text_.size() : text_.lineStart(line + 1), true);
    offerPrimarySelection();
}

// On X11 a mouse selection is offered at once for a middle-click paste elsewhere.
void TextView::offerPrimarySelection() const {
    QClipboard* clipboard = QApplication::clipboard();
    if (anchor_ != caret_ && clipboard->supportsSelection())
        clipboard->setText(heldSelection(), QClipboard::Selection);
}

// 1 for a letter, a digit or "_", 2 for a blank, 0 for anything else.
int TextView::characterKind(std::size_t pos) const {
    const auto byte = static_cast<unsigned char>(text_.bytes()[pos]);
    if (byte == ' ' || byte == '\t')
        return 2;
    // Code page 1251 bytes and ASCII are classed by the wordByte_ table; only UTF-8 characters
    // above ASCII are decoded so Qt can say whether they are letters or digits.
    if (!text_.isUtf8() || byte < 0x80)
        return wordByte_[byte] ? 1 : 0;
    const QString shown = decode(pos, stepRight(pos));
    const char32_t character = shown.toUcs4().value(0);
    return QChar::isLetterOrNumber(character) ? 1 : 0;
}

void TextView::selectWordAt(std::size_t pos) {
    const std::size_t line = text_.lineOf(pos);
    const std::size_t begin = text_.lineStart(line);
    const std::size_t end = text_.lineEnd(line);
    // An empty line has nothing to select, so a double click there only places the caret.
    if (begin == end) {
        setCaret(pos, false);
        return;
    }
    if (pos == end)
        pos = stepLeft(pos);
    // A word, a run of blanks, or else the one character clicked.
    const int kind = characterKind(pos);
    std::size_t from = pos;
    std::size_t to = stepRight(pos);
    // For example, in "foo  bar" a double click on the first o (kind 1) spreads to bytes 0 to 3,
    // giving "foo"; a double click on a space spreads over both blanks.
    if (kind != 0) {
        while (from > begin && characterKind(stepLeft(from)) == kind)
            from = stepLeft(from);
        while (to < end && characterKind(to) == kind)
            to = stepRight(to);
    }
    anchor_ = from;
    setCaret(to, true);
}

void TextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The caret and selection are drawn only while the view has focus, so gaining or losing focus
    // needs a repaint.
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
