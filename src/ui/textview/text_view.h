#pragma once

#include "ui/textview/char_advances.h"
#include "ui/textview/line_positions.h"
#include "ui/textview/line_wrap.h"
#include "window_logic/view_text.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QFont>
#include <QStringDecoder>
#include <array>
#include <cstddef>
#include <string>

class QPainter;

// A read-only view of a text in UTF-8 or code page 1251 (ViewText) that stays quick for pages of
// tens of megabytes, for a whole page on one line and for a page of nothing but line breaks: it
// holds the bytes once, each line break as one LF, with sparse indexes of lines and
// display lines, decodes and draws only what is visible, and wraps and measures lines by
// summing per-character advances instead of laying text out.
//
// Keys that the view does not use are left to the window, among them Enter, Escape,
// Ctrl+Left, Ctrl+Right and Ctrl+W; it never claims a shortcut. A right click emits
// customContextMenuRequested (the context menu policy is Qt::CustomContextMenu).
class TextView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit TextView(QWidget* parent = nullptr);

    // Empties the text: one empty line.
    void clear();
    // Takes the bytes of a file as text, in UTF-8 where they are valid UTF-8 and in code
    // page 1251 otherwise: CR LF, a lone CR and a lone LF are
    // each one line break, which counts, reads back and is selected as CR LF; a NUL byte
    // shows as U+2400. Shows the text from its start, caret at the start, nothing selected.
    void setBytes(const QByteArray& raw);
    // The same for bytes that the caller gives away: they become the text without a copy.
    void takeBytes(std::string raw);
    // The same for a text made from a file's bytes already (ViewText::fromFileBytes).
    void takeText(ViewText text);

    // The length of the text, each line break counting two.
    qsizetype textLength() const;
    // Word wrap off: the lines between line breaks. Word wrap on: the display lines at the
    // width the view has in its window. While the view is hidden, it first lays out the
    // widgets between its window and itself, so the window's size counts even before the
    // window has been shown. An empty text is one empty line.
    qsizetype lineCount();

    // Whether the last line holds no character: the text is empty or ends in a line break.
    bool lastLineEmpty() const;

    // Switching keeps the text and shows it from its start, nothing selected.
    void setWordWrap(bool on);
    bool wordWrap() const { return wrap_; }

    // The width display lines are broken at: with word wrap on, as laid out for the view's
    // present size (the vertical scroll bar's room taken off when the text needs it);
    // with word wrap off, the whole width inside the view.
    int wrapWidth();

    // Each line break as the CR LF it counts as.
    QString selectedText() const;
    // Puts the selected text on the clipboard, each line break as CR LF (selectedText);
    // with nothing selected, does nothing.
    void copy() const;
    void selectAll();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    friend class TextViewAccessible;

    // Room left of the text and right of it where lines are wrapped.
    static constexpr int margin = 2;

    // A display line: [begin, end) of the text, drawn from x 0.
    struct Span {
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    // text_view.cpp: text, measures and layout
    void measureFont();
    QSize predictedViewportSize() const;
    int scrollBarWidth() const;
    void settleGeometry();
    void ensureLayout();
    void layOutFromTheStart();
    void updateScrollBars();
    std::size_t displayLineCount() const;
    std::size_t displayLineOf(std::size_t pos) const;
    Span span(std::size_t displayLine) const;
    bool endsLine(std::size_t displayLine) const;
    LinePositions::Point pointBefore(std::size_t displayLine, double x) const;
    double xOf(std::size_t displayLine, std::size_t pos) const;
    std::size_t posAt(std::size_t displayLine, double x) const;
    int visibleRows() const;
    int horizontalOffset() const;
    QString decode(std::size_t begin, std::size_t end) const;
    // Each line break as the LF it is held as.
    QString heldSelection() const;
    void resetPosition();

    // text_view_input.cpp: caret and selection
    bool moveByKey(QKeyEvent* event);
    std::size_t stepLeft(std::size_t pos) const;
    std::size_t stepRight(std::size_t pos) const;
    std::size_t lineHome(std::size_t pos) const;
    std::size_t lineEndFrom(std::size_t pos) const;
    std::size_t verticalMove(std::size_t pos, long long lines);
    void setCaret(std::size_t pos, bool extend, bool keepGoal = false);
    std::size_t posAtPoint(QPoint point) const;
    int characterKind(std::size_t pos) const;
    void selectWordAt(std::size_t pos);
    bool isThirdClick(QPoint point) const;
    void selectLineAt(std::size_t pos);
    void offerPrimarySelection() const;
    void ensureCaretVisible();

    // text_view_paint.cpp
    void paintLine(QPainter& painter, std::size_t displayLine, int top) const;
    // Draws [begin, end) from text x `x`, moved by `shift` into the viewport; gives the
    // text x where it ends.
    double drawRun(QPainter& painter, std::size_t begin, std::size_t end, double x, double shift,
                   int baseline) const;
    void paintCaret(QPainter& painter) const;

    ViewText text_;
    bool wrap_ = false;

    QFont drawFont_;
    CharAdvances advances_;
    std::array<bool, 256> wordByte_{};
    int lineHeight_ = 1;
    int ascent_ = 0;
    LinePositions positions_;

    DisplayLines wrapLines_;
    QSize laidOutFor_; // the predicted viewport size wrapLines_ was made for
    int wrapWidth_ = 0;

    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    double goalX_ = -1; // where up and down aim, kept across a run of vertical moves
    QElapsedTimer lastDoubleClick_;
    QPoint doubleClickPoint_;
    QBasicTimer autoScroll_; // runs while a selection is dragged past an edge
    QPoint dragPoint_;
    static constexpr int autoScrollInterval = 50;

    mutable QStringDecoder decoder_;
};
