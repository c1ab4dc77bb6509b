#include "ui/textview/text_view.h"

#include "ui/textview/line_wrap.h"
#include "ui/textview/text_view_accessible.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLayout>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr char16_t nulPicture = 0x2400; // SYMBOL FOR NULL

int clampToInt(double value) {
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(INT_MAX)));
}

} // namespace

TextView::TextView(QWidget* parent) : QAbstractScrollArea(parent), decoder_("windows-1251") {
    installTextViewAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    setPalette(colours);
    viewport()->setCursor(Qt::IBeamCursor);
    measureFont();
    updateScrollBars();
}

void TextView::clear() {
    takeText(ViewText());
}

void TextView::setBytes(const QByteArray& raw) {
    takeBytes(raw.toStdString());
}

void TextView::takeBytes(std::string raw) {
    takeText(ViewText::fromFileBytes(std::move(raw)));
}

qsizetype TextView::textLength() const {
    return static_cast<qsizetype>(text_.length());
}

qsizetype TextView::lineCount() {
    if (!wrap_)
        return static_cast<qsizetype>(text_.lineCount());
    if (!isVisible())
        settleGeometry();
    ensureLayout();
    return static_cast<qsizetype>(wrapLines_.count());
}

bool TextView::lastLineEmpty() const {
    return text_.lineStart(text_.lineCount() - 1) == text_.size();
}

void TextView::setWordWrap(bool on) {
    if (on == wrap_)
        return;
    wrap_ = on;
    layOutFromTheStart();
}

int TextView::wrapWidth() {
    if (!wrap_)
        return std::max(1, predictedViewportSize().width() - 2 * margin);
    ensureLayout();
    return wrapWidth_;
}

QString TextView::selectedText() const {
    return heldSelection().replace(QChar(u'\n'), QLatin1String("\r\n"));
}

QString TextView::heldSelection() const {
    return decode(std::min(anchor_, caret_), std::max(anchor_, caret_));
}

// The clipboard gets the text as the view shows it, every line break the pair CR LF, as the
// view's length counts it; the mouse selection (below) keeps the held LF for terminals.
void TextView::copy() const {
    if (anchor_ != caret_)
        QApplication::clipboard()->setText(selectedText());
}

void TextView::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
    goalX_ = -1;
    viewport()->update();
}

void TextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    ensureLayout();
    updateScrollBars();
}

void TextView::scrollContentsBy(int, int) {
    // Everything is drawn from the scroll bars' values; there are no child widgets to move.
    viewport()->update();
}

void TextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    measureFont();
    positions_ = LinePositions(text_, advances_);
    laidOutFor_ = QSize();
    ensureLayout();
    updateScrollBars();
    viewport()->update();
}

void TextView::takeText(ViewText text) {
    text_ = std::move(text);
    advances_.utf8 = text_.isUtf8();
    positions_ = LinePositions(text_, advances_);
    layOutFromTheStart();
}

// A new text or a new wrap mode: the lines are laid out anew and the view shows the start.
void TextView::layOutFromTheStart() {
    wrapLines_ = {};
    laidOutFor_ = QSize();
    ensureLayout();
    updateScrollBars();
    resetPosition();
    viewport()->update();
}

void TextView::measureFont() {
    drawFont_ = font();
    // Without kerning and shaping, Latin and Cyrillic text is drawn exactly where the sums
    // of single-character advances put it, which is what wrapping and hit-testing rely on.
    drawFont_.setKerning(false);
    drawFont_.setStyleStrategy(
        QFont::StyleStrategy(drawFont_.styleStrategy() | QFont::PreferNoShaping));
    const QFontMetricsF metrics(drawFont_);
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        decoder_.resetState();
        const QString shown =
            byte == 0 ? QString(QChar(nulPicture)) : decoder_.decode(QByteArrayView(&c, 1));
        advances_.ofByte[byte] =
            byte == '\r' || byte == '\n' ? 0 : metrics.horizontalAdvance(shown);
        wordByte_[byte] = shown.size() == 1 && (shown[0].isLetterOrNumber() || shown[0] == u'_');
    }
    advances_.tabStop = 8 * metrics.horizontalAdvance(QLatin1Char(' '));
    advances_.setMeasure([metrics](std::string_view bytes) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
    });
    const QFontMetrics whole(drawFont_);
    lineHeight_ = std::max(1, whole.lineSpacing());
    ascent_ = whole.ascent();
}

QSize TextView::predictedViewportSize() const {
    // Taken from the view's own size, not from the viewport's: while the window is hidden
    // the viewport keeps its first size until it is shown.
    const QMargins margins = viewportMargins();
    const int frame = 2 * frameWidth();
    return {width() - frame - margins.left() - margins.right(),
            height() - frame - margins.top() - margins.bottom()};
}

int TextView::scrollBarWidth() const {
    const QScrollBar* bar = verticalScrollBar();
    if (style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar))
        return 0;
    int room = bar->sizeHint().width();
    if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, this))
        room += style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, this);
    return room;
}

void TextView::settleGeometry() {
    // A hidden widget gets no resize events, so the layouts between the window and the view
    // have not placed it yet; each one is laid out from the window down.
    QList<QWidget*> chain;
    for (QWidget* w = parentWidget(); w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget())
        chain.prepend(w);
    for (QWidget* w : chain) {
        if (QLayout* layout = w->layout()) {
            layout->invalidate();
            layout->activate();
        }
    }
}

void TextView::ensureLayout() {
    if (!wrap_)
        return;
    const QSize area = predictedViewportSize();
    if (area == laidOutFor_)
        return;
    laidOutFor_ = area;
    const auto rows = static_cast<std::size_t>(std::max(1, area.height() / lineHeight_));
    const int full = std::max(1, area.width() - 2 * margin);
    wrapWidth_ = full;
    wrapLines_ = DisplayLines(text_, advances_, full, rows);
    if (wrapLines_.count() > rows) {
        wrapWidth_ = std::max(1, full - scrollBarWidth());
        wrapLines_ = DisplayLines(text_, advances_, wrapWidth_);
    }
}

void TextView::updateScrollBars() {
    const int rows = visibleRows();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, clampToInt(static_cast<double>(displayLineCount()) - rows));
    vertical->setPageStep(rows);
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    const double extent = wrap_ ? 0 : std::ceil(positions_.widest()) + 2 * margin;
    horizontal->setRange(0, clampToInt(extent - width));
    horizontal->setPageStep(width);
    horizontal->setSingleStep(std::max(1, 2 * lineHeight_));
}

std::size_t TextView::displayLineCount() const {
    return wrap_ ? wrapLines_.count() : text_.lineCount();
}

std::size_t TextView::displayLineOf(std::size_t pos) const {
    return wrap_ ? wrapLines_.lineOf(text_, advances_, pos) : text_.lineOf(pos);
}

TextView::Span TextView::span(std::size_t displayLine) const {
    if (!wrap_)
        return {text_.lineStart(displayLine), text_.lineEnd(displayLine)};
    const std::size_t begin = wrapLines_.start(text_, advances_, displayLine);
    return {begin, wrapEnd(text_.bytes(), begin, advances_, wrapWidth_)};
}

bool TextView::endsLine(std::size_t displayLine) const {
    const std::size_t end = span(displayLine).end;
    return end == text_.size() || text_.bytes()[end] == '\n';
}

LinePositions::Point TextView::pointBefore(std::size_t displayLine, double x) const {
    if (wrap_)
        return {span(displayLine).begin, 0};
    return positions_.before(text_, displayLine, x);
}

double TextView::xOf(std::size_t displayLine, std::size_t pos) const {
    if (!wrap_)
        return positions_.xOf(text_, advances_, displayLine, pos);
    return advances_.across(text_.bytes(), span(displayLine).begin, pos, 0.0);
}

std::size_t TextView::posAt(std::size_t displayLine, double x) const {
    const Span s = span(displayLine);
    const std::string& bytes = text_.bytes();
    LinePositions::Point p = pointBefore(displayLine, x);
    while (p.pos < s.end) {
        const double next = advances_.after(bytes, p.pos, p.x);
        if (x < (p.x + next) / 2)
            break;
        p.x = next;
        ++p.pos;
    }
    // Past the middle of a character of several bytes: after it.
    while (!text_.startsCharacter(p.pos))
        ++p.pos;
    // The end of a wrapped display line is the start of the next one; the caret stays on
    // this one, before its last character.
    if (p.pos == s.end && s.end > s.begin && !endsLine(displayLine))
        p.pos = stepLeft(p.pos);
    return p.pos;
}

int TextView::visibleRows() const {
    return std::max(1, viewport()->height() / lineHeight_);
}

int TextView::horizontalOffset() const {
    return wrap_ ? 0 : horizontalScrollBar()->value();
}

QString TextView::decode(std::size_t begin, std::size_t end) const {
    const QByteArrayView bytes(text_.bytes().data() + begin, static_cast<qsizetype>(end - begin));
    decoder_.resetState();
    QString text = text_.isUtf8() ? QString::fromUtf8(bytes) : decoder_.decode(bytes);
    text.replace(QChar(u'\0'), QChar(nulPicture));
    return text;
}

void TextView::resetPosition() {
    anchor_ = 0;
    caret_ = 0;
    goalX_ = -1;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}
