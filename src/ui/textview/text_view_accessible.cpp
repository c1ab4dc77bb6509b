/*
 * Serves a text view's text, caret and selection to Qt's accessibility framework. A factory,
 * installed once, hands Qt a TextViewAccessible for each TextView. That object, as a friend, reads
 * and writes the view's private fields (text_, anchor_, caret_) and layout helpers directly.
 * Offsets given out are byte positions in the held text, capped at INT_MAX, and offsets taken in
 * go through clamped so they land on a character start. Caret and selection changes go through the
 * view's setCaret, so they scroll the caret into view and repaint as a key press would.
 */
#include "ui/textview/text_view_accessible.h"

#include "ui/textview/text_view.h"

#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace {

// Qt calls each installed factory with a class name; returning nullptr for anything but a TextView
// lets Qt fall back to its other factories.
QAccessibleInterface* textViewFactory(const QString& className, QObject* object) {
    auto* view = qobject_cast<TextView*>(object);
    if (className == QLatin1String("TextView") && view != nullptr)
        return new TextViewAccessible(view);
    return nullptr;
}

// The view's positions are size_t while Qt's interface takes int, so a position past INT_MAX reads
// as INT_MAX instead of wrapping to a negative number.
int asOffset(std::size_t pos) {
    return static_cast<int>(std::min<std::size_t>(pos, INT_MAX));
}

} // namespace

void installTextViewAccessibility() {
    // A function-local static is initialised once, so repeated calls install the factory only
    // once.
    static const bool installed = [] {
        QAccessible::installFactory(textViewFactory);
        return true;
    }();
    (void)installed;
}

TextViewAccessible::TextViewAccessible(TextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

TextView* TextViewAccessible::view() const {
    return static_cast<TextView*>(widget());
}

void* TextViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextViewAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

// An offset is a byte of the held text; one inside a character of several UTF-8 bytes
// stands for the character after it, as a caret there would.
std::size_t TextViewAccessible::clamped(int offset) const {
    const ViewText& text = view()->text_;
    std::size_t pos = std::min(static_cast<std::size_t>(std::max(offset, 0)), text.size());
    while (!text.startsCharacter(pos))
        ++pos;
    return pos;
}

void TextViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const TextView* v = view();
    // There is at most one selection, index 0, and only while anchor and caret differ; otherwise
    // both offsets come back as 0.
    const bool any = selectionIndex == 0 && v->anchor_ != v->caret_;
    *startOffset = any ? asOffset(std::min(v->anchor_, v->caret_)) : 0;
    *endOffset = any ? asOffset(std::max(v->anchor_, v->caret_)) : 0;
}

int TextViewAccessible::selectionCount() const {
    return view()->anchor_ != view()->caret_ ? 1 : 0;
}

void TextViewAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TextViewAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        view()->setCaret(view()->caret_, false);
}

void TextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    // The anchor is set first and setCaret then extends from it, so a start after the end gives a
    // backwards selection with the caret at endOffset.
    view()->anchor_ = clamped(startOffset);
    view()->setCaret(clamped(endOffset), true);
}

int TextViewAccessible::cursorPosition() const {
    return asOffset(view()->caret_);
}

void TextViewAccessible::setCursorPosition(int position) {
    view()->setCaret(clamped(position), false);
}

QString TextViewAccessible::text(int startOffset, int endOffset) const {
    const std::size_t begin = clamped(startOffset);
    // An end before the start gives an empty string rather than a reversed range.
    return view()->decode(begin, std::max(begin, clamped(endOffset)));
}

int TextViewAccessible::characterCount() const {
    return asOffset(view()->text_.size());
}

QRect TextViewAccessible::characterRect(int offset) const {
    const TextView* v = view();
    const std::size_t pos = clamped(offset);
    const std::size_t line = v->displayLineOf(pos);
    const auto row = static_cast<long long>(line) - v->verticalScrollBar()->value();
    const double x = v->xOf(line, pos) + TextView::margin - v->horizontalOffset();
    // The width is the x step to the next byte; at the end of the display line there is no next
    // byte, so one pixel is used.
    const double next = pos < v->span(line).end ? v->xOf(line, pos + 1) : v->xOf(line, pos) + 1;
    const QPoint topLeft(static_cast<int>(x), static_cast<int>(row * v->lineHeight_));
    const QSize size(std::max(1, static_cast<int>(next - v->xOf(line, pos))), v->lineHeight_);
    return QRect(v->viewport()->mapToGlobal(topLeft), size);
}

int TextViewAccessible::offsetAtPoint(const QPoint& point) const {
    return asOffset(view()->posAtPoint(view()->viewport()->mapFromGlobal(point)));
}

void TextViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // Selecting the range also scrolls its end into view, because setCaret keeps the caret
    // visible.
    setSelection(0, startIndex, endIndex);
}

QString TextViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}
