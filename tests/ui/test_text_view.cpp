/*
 * Checks TextView, a read-only widget that is given raw bytes through setBytes. The tests cover
 * how it decodes bytes and turns line breaks into CR LF, how it counts logical and wrapped display
 * lines, and how it scrolls, selects by keyboard and mouse, copies, answers accessibility queries
 * and leaves window keys alone. Each test slot builds its own view, and most show it and wait for
 * exposure or activation before measuring, because wrapping, scrolling and painting depend on a
 * real viewport size. The helpers in the anonymous namespace compute reference values without
 * asking the view: a QTextLayout line count, the font the view draws with, and which pixel bands
 * of a grabbed image are painted.
 */
#include "ui/textview/text_view.h"
#include "widget_test_support.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The font the view draws with: kerning and shaping off, so that text lies where the
// sums of single-character advances put it.
QFont drawingFont(const QWidget& view) {
    QFont font = view.font();
    font.setKerning(false);
    // OR-ing the flag into the current strategy keeps any other style flags the widget's font
    // already carries.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

// Reference count of wrapped lines: lays the whole text out with the same wrap mode, gives every
// line the same width and counts lines until createLine returns an invalid one. A word wider than
// width is broken anywhere instead of overflowing, which the one-long-word row depends on.
int textLayoutLineCount(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

// Concatenates piece the given number of times; zero or a negative count gives an empty string,
// because the loop never runs.
QString repeated(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Which bands of lineHeight pixels, from the top of the image, hold any pixel that is not
// the background.
QList<bool> inkedBands(const QImage& image, int lineHeight, QRgb background) {
    // Integer division drops a partial band at the bottom. With a 400-pixel image and 17-pixel
    // lines there are 23 bands, rows 0 to 390 are scanned and rows 391 to 399 are never looked at.
    QList<bool> bands(image.height() / lineHeight, false);
    for (int y = 0; y < bands.size() * lineHeight; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                bands[y / lineHeight] = true;
    return bands;
}

// Reports whether the widget accepted a key event of the given type; sendEvent delivers it
// synchronously, so the answer is known when the call returns.
bool keyAccepted(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(type, key, modifiers);
    event.ignore(); // as the application delivers them: a widget has to accept
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

} // namespace

// QTest runs private slots in declaration order, and each _data slot supplies the rows for the
// slot of the same name that follows it.
class TestTextView : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void load_data();
    void load();
    void clearLeavesOneEmptyLine();
    void longLineWrapsAndUnwraps();
    void wrappedCountMatchesTextLayout_data();
    void wrappedCountMatchesTextLayout();
    void wrappedCountIsWhatIsPainted();
    void wrappedCountWhileHiddenUsesTheWindowSize();
    void switchingWrapShowsTheStart();
    void keyboardSelection_data();
    void keyboardSelection();
    void aUtf8CharacterIsOneStep_data();
    void aUtf8CharacterIsOneStep();
    void aUtf8WordIsSelectedByTheMouse();
    void copyPutsTheSelectionOnTheClipboard();
    void movesScrollTheCaretIntoView();
    void clickAfterScrollingALongLine();
    void mouseSelection();
    void tripleClickSelectsTheLine();
    void draggingPastAnEdgeScrolls();
    void windowKeysAreLeftToTheWindow_data();
    void windowKeysAreLeftToTheWindow();
    void windowShortcutWinsOverTheView();
    void rightClickAsksForTheMenu();
    void aScreenReaderReadsTheTextCaretAndSelection();
    void background();
};

void TestTextView::initTestCase() {
    quietOffscreen();
}

// Columns are the bytes loaded, the expected textLength, the expected lineCount and the text that
// selectAll then yields. The rows show that each lone CR or LF is held as CR LF and that
// textLength counts the held bytes, so "a LF b" grows from 3 to 4 bytes; an LF followed by a CR is
// two breaks, not one reversed pair.
void TestTextView::load_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<qsizetype>("lines");
    QTest::addColumn<QString>("held");

    // Even an empty text is one line, with nothing to select.
    QTest::newRow("empty") << QByteArray() << qsizetype(0) << qsizetype(1) << QString();
    QTest::newRow("a CR LF b") << QByteArray("a\r\nb") << qsizetype(4) << qsizetype(2)
                               << QStringLiteral("a\r\nb");
    QTest::newRow("a CR LF b CR LF")
        << QByteArray("a\r\nb\r\n") << qsizetype(6) << qsizetype(3) << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("a LF b") << QByteArray("a\nb") << qsizetype(4) << qsizetype(2)
                            << QStringLiteral("a\r\nb");
    QTest::newRow("a CR b") << QByteArray("a\rb") << qsizetype(4) << qsizetype(2)
                            << QStringLiteral("a\r\nb");
    QTest::newRow("a LF CR b") << QByteArray("a\n\rb") << qsizetype(6) << qsizetype(3)
                               << QStringLiteral("a\r\n\r\nb");
    // CR, then CR LF, then LF make three breaks: six held bytes, four lines.
    QTest::newRow("CR, CR LF, LF")
        << QByteArray("\r\r\n\n") << qsizetype(6) << qsizetype(4) << QStringLiteral("\r\n\r\n\r\n");
    QTest::newRow("lone CR at the end")
        << QByteArray("ab\r") << qsizetype(4) << qsizetype(2) << QStringLiteral("ab\r\n");
    // A NUL is shown as a visible symbol but still counts as one byte.
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << qsizetype(3) << qsizetype(1)
                         << QStringLiteral("a\u2400b");
    QTest::newRow("NUL then a line break") << QByteArray("\0\n\0", 3) << qsizetype(4)
                                           << qsizetype(2) << QStringLiteral("\u2400\r\n\u2400");
    // Read as code page 1251, one byte per character: 12 bytes give the 12 characters of the
    // expected string.
    QTest::newRow("cp1251 Cyrillic")
        << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xEB\xEA\xE0") << qsizetype(12) << qsizetype(1)
        << QStringLiteral("Привет, ёлка");
    // Here length counts bytes, not characters: 8 bytes on the first line, 2 for CR LF and 4 for
    // the last character make 14.
    QTest::newRow("UTF-8: a dash, Cyrillic and a character of four bytes")
        << QByteArray("a \xE2\x80\x94 \xD0\xB1\r\n\xF0\x9F\x98\x80") << qsizetype(14)
        << qsizetype(2) << QStringLiteral("a — б\r\n😀");
    // An overlong sequence does not count as UTF-8, so its two bytes are shown as two single-byte
    // characters.
    QTest::newRow("an overlong form is no UTF-8")
        << QByteArray("\xC0\x80") << qsizetype(2) << qsizetype(1) << QStringLiteral("АЂ");
    // Tabs and markup are held literally; nothing is read as HTML.
    QTest::newRow("tab and markup") << QByteArray("\t<p>&amp;</p>") << qsizetype(13) << qsizetype(1)
                                    << QStringLiteral("\t<p>&amp;</p>");
}

void TestTextView::load() {
    QFETCH(QByteArray, raw);
    QFETCH(qsizetype, length);
    QFETCH(qsizetype, lines);
    QFETCH(QString, held);

    // The view is never shown here, so no row depends on a viewport size; setBytes alone fixes the
    // counts.
    TextView view;
    view.setBytes(raw);
    QCOMPARE(view.textLength(), length);
    QCOMPARE(view.lineCount(), lines);
    view.selectAll();
    QCOMPARE(view.selectedText(), held);
}

void TestTextView::clearLeavesOneEmptyLine() {
    TextView view;
    view.setBytes("one\r\ntwo\r\nthree");
    // Clearing returns to the same state as loading empty bytes: zero length, but still one line.
    view.clear();
    QCOMPARE(view.textLength(), 0);
    QCOMPARE(view.lineCount(), 1);
    view.selectAll();
    QCOMPARE(view.selectedText(), QString());
}

void TestTextView::longLineWrapsAndUnwraps() {
    TextView view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // 200 copies of "word " make 1000 bytes with no line break, one logical line far wider than
    // 300 pixels.
    view.setBytes(repeated(QStringLiteral("word "), 200).toLatin1());

    QCOMPARE(view.lineCount(), 1);
    // Unwrapped, the long line must be reachable by horizontal scrolling.
    QVERIFY(view.horizontalScrollBar()->maximum() > 0);

    // Wrapping splits the single line into several display lines, so the width no longer needs
    // scrolling but the height does.
    view.setWordWrap(true);
    QVERIFY(view.wordWrap());
    const qsizetype wrapped = view.lineCount();
    QVERIFY2(wrapped > 3, qPrintable(QString::number(wrapped)));
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
    QVERIFY(view.verticalScrollBar()->maximum() > 0);

    // Turning wrap off brings back the single line and leaves the loaded text untouched.
    view.setWordWrap(false);
    QCOMPARE(view.lineCount(), 1);
    QCOMPARE(view.textLength(), 1000);
}

// Each row gives a text, the view width and the encoding its bytes are made in, so the same
// characters are checked both as one-byte code page 1251 and as multi-byte UTF-8.
void TestTextView::wrappedCountMatchesTextLayout_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<QByteArray>("encoding");

    const QByteArray cp1251("windows-1251");
    const QString words = repeated(QStringLiteral("lorem ipsum dolor sit amet "), 12);
    QTest::newRow("words, narrow") << words << 160 << cp1251;
    QTest::newRow("words, wide") << words << 420 << cp1251;
    QTest::newRow("one long word") << repeated(QStringLiteral("abcdefghij"), 40) << 200 << cp1251;
    QTest::newRow("words and a long word")
        << QStringLiteral("short words then ") + repeated(QStringLiteral("x"), 150) +
               QStringLiteral(" and more words after it")
        << 250 << cp1251;
    // Several blanks in a row between the words.
    QTest::newRow("runs of blanks")
        << repeated(QStringLiteral("ab      cdefg   "), 30) << 180 << cp1251;
    const QString cyrillic = repeated(QStringLiteral("съешь же ещё этих мягких булок "), 8);
    QTest::newRow("Cyrillic") << cyrillic << 300 << cp1251;
    QTest::newRow("Cyrillic in UTF-8") << cyrillic << 300 << QByteArray("UTF-8");
    QTest::newRow("dashes in UTF-8")
        << repeated(QStringLiteral("a — b — "), 30) << 200 << QByteArray("UTF-8");
}

void TestTextView::wrappedCountMatchesTextLayout() {
    QFETCH(QString, text);
    QFETCH(int, viewWidth);
    QFETCH(QByteArray, encoding);

    TextView view;
    view.resize(viewWidth, 900);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The test encodes the text and the view decodes it, so a decoding difference would also show
    // up as a count mismatch.
    view.setBytes(QStringEncoder(encoding.constData())(text));
    view.setWordWrap(true);

    // The reference uses the view's own wrapWidth rather than viewWidth, so frame, scroll bar and
    // margins need not be known here. The check expected > 1 guards against a row that never wraps
    // and would pass trivially.
    const int expected = textLayoutLineCount(text, drawingFont(view), view.wrapWidth());
    QVERIFY(expected > 1);
    QCOMPARE(view.lineCount(), expected);
}

void TestTextView::wrappedCountIsWhatIsPainted() {
    TextView view;
    view.resize(260, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A first line that wraps, a short line, and 300 letters that wrap on their own at this width,
    // with no trailing break.
    view.setBytes(
        QByteArray("a first line that is long enough to wrap at this width\r\nshort\r\n") +
        QByteArray(300, 'm'));
    view.setWordWrap(true);
    const qsizetype count = view.lineCount();

    // Bands are one line spacing of the drawing font tall, so band n covers display line n.
    const int lineHeight = QFontMetrics(drawingFont(view)).lineSpacing();
    const QImage image = view.viewport()->grab().toImage();
    // The count must be above three to prove that wrapping happened, and below the number of full
    // bands, so that at least one empty band lies under the text and no line is scrolled out of
    // sight.
    QVERIFY(count > 3 && count < image.height() / lineHeight);
    // The colour is the view's background, the same one the background test reads from an empty
    // view.
    const QList<bool> bands = inkedBands(image, lineHeight, QColor(0xE0, 0xE0, 0xE0).rgb());
    // Each display line holds text, and nothing is drawn below the last one.
    for (int band = 0; band < bands.size(); ++band)
        QVERIFY2(bands[band] == (band < count),
                 qPrintable(QStringLiteral("band %1, %2 display lines").arg(band).arg(count)));
}

void TestTextView::wrappedCountWhileHiddenUsesTheWindowSize() {
    // The viewer counts display lines before its window is shown for the first time.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // A 30-pixel top margin places the view inside the window at a size other than the window's
    // own.
    layout->setContentsMargins(0, 30, 0, 0);
    auto* view = new TextView;
    layout->addWidget(view);
    view->setBytes(repeated(QStringLiteral("hidden views count too "), 300).toLatin1());
    view->setWordWrap(true);
    // The window is sized but not shown, so the view's size can only come from what the layout
    // will give it.
    window.resize(600, 450);

    // The count is taken while nothing is shown. After showing, wrapWidth must be the viewport
    // width less four pixels and the count must not change.
    const qsizetype hidden = view->lineCount();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(view->viewport()->width() - 4, view->wrapWidth());
    QCOMPARE(view->lineCount(), hidden);
}

void TestTextView::switchingWrapShowsTheStart() {
    TextView view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QByteArray lines;
    for (int i = 0; i < 200; ++i)
        lines += "line " + QByteArray::number(i) + " of a text that is wider than the view\r\n";
    view.setBytes(lines);
    // Scroll both ways and select everything, so each switch has something to reset.
    view.verticalScrollBar()->setValue(50);
    view.horizontalScrollBar()->setValue(40);
    view.selectAll();

    view.setWordWrap(true);
    // Switching wrap on goes back to the top and drops the selection.
    QCOMPARE(view.verticalScrollBar()->value(), 0);
    QCOMPARE(view.selectedText(), QString());
    view.verticalScrollBar()->setValue(50);
    view.selectAll();

    view.setWordWrap(false);
    QCOMPARE(view.verticalScrollBar()->value(), 0);
    QCOMPARE(view.horizontalScrollBar()->value(), 0);
    QCOMPARE(view.selectedText(), QString());
    // Every line already ends in CR LF, so nothing is converted and textLength equals the raw byte
    // count.
    QCOMPARE(view.textLength(), lines.size());
}

// The text is "first line\r\nsecond\nthird"; its LF is held as CR LF, which is why every expected
// break is CR LF. A QKeySequence holds at most four key combinations, so no row can have more than
// four moves.
void TestTextView::keyboardSelection_data() {
    QTest::addColumn<QKeySequence>("moves");
    QTest::addColumn<QString>("selected");

    QTest::newRow("shift right twice") << QKeySequence("Shift+Right, Shift+Right") << "fi";
    QTest::newRow("shift end") << QKeySequence("Shift+End") << "first line";
    QTest::newRow("shift down takes the line break")
        << QKeySequence("Shift+Down") << "first line\r\n";
    // End puts the caret before CR LF; one Shift+Right steps over both bytes and the second takes
    // "s".
    QTest::newRow("right at a line end steps over CR LF")
        << QKeySequence("End, Shift+Right, Shift+Right") << "\r\ns";
    // Three Rights leave the caret at column 3; Down keeps that column in "second", so the
    // selection runs from "st line" to "sec".
    QTest::newRow("down keeps the column")
        << QKeySequence("Right, Right, Right, Shift+Down") << "st line\r\nsec";
    QTest::newRow("shift ctrl end") << QKeySequence("Down, Down, Shift+Ctrl+End") << "third";
    // Ctrl+End ends after "third" at column 5, Left makes it column 4, and Up goes to column 4 of
    // "second", selecting from "nd" to the end.
    QTest::newRow("back from the end")
        << QKeySequence("Ctrl+End, Shift+Left, Shift+Up") << "nd\r\nthird";
    // Down then End land after "second"; Shift+Home selects back to the start of that line.
    QTest::newRow("shift home from inside") << QKeySequence("Down, End, Shift+Home") << "second";
    QTest::newRow("a plain move drops the selection") << QKeySequence("Shift+End, Left") << "";
    QTest::newRow("select all") << QKeySequence("Ctrl+A") << "first line\r\nsecond\r\nthird";
}

void TestTextView::keyboardSelection() {
    QFETCH(QKeySequence, moves);
    QFETCH(QString, selected);

    TextView view;
    // Equal columns take equal room, so up and down land on the same column.
    view.setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.setBytes("first line\r\nsecond\nthird");
    // Each combination in the sequence is sent in order as one key click with its own modifiers.
    for (int i = 0; i < moves.count(); ++i)
        QTest::keyClick(&view, moves[i].key(), moves[i].keyboardModifiers());
    QCOMPARE(view.selectedText(), selected);
}

// A character of several UTF-8 bytes is one step of the caret, one place for the mouse and
// one character of a word.
void TestTextView::aUtf8CharacterIsOneStep_data() {
    // The line "ж—ёж 😀 эф😀" mixes characters of two, three and four UTF-8 bytes.
    QTest::addColumn<QKeySequence>("moves");
    QTest::addColumn<QString>("selected");
    QTest::newRow("right") << QKeySequence("Shift+Right, Shift+Right") << "ж—";
    // The last character is four bytes in UTF-8 and two UTF-16 units, yet one Shift+Left takes it
    // whole.
    QTest::newRow("left from the end") << QKeySequence("End, Shift+Left, Shift+Left") << "ф😀";
    // Right leaves the caret after the first character, Down lands after "a" on the second line,
    // and Shift+Up returns to column 1, so the selection runs from there down to after "a".
    QTest::newRow("down and up") << QKeySequence("Right, Down, Shift+Up") << "—ёж 😀 эф😀\r\na";
}
void TestTextView::aUtf8CharacterIsOneStep() {
    QFETCH(QKeySequence, moves);
    QFETCH(QString, selected);
    TextView view;
    // A monospaced font puts column 1 of both lines at the same x, so Down and Up keep it.
    view.setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.setBytes(QStringLiteral("ж—ёж 😀 эф😀\r\nabcdef").toUtf8());
    for (int i = 0; i < moves.count(); ++i)
        QTest::keyClick(&view, moves[i].key(), moves[i].keyboardModifiers());
    QCOMPARE(view.selectedText(), selected);
}

void TestTextView::aUtf8WordIsSelectedByTheMouse() {
    TextView view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QString line = QStringLiteral("альфа — бета");
    view.setBytes(line.toUtf8());
    const QFontMetricsF metrics(drawingFont(view));
    // The x of inBeta is the edge between "бе" and "та": two pixels of margin plus the advance of
    // everything before it. The y is the middle of the first line.
    const QPoint inBeta(2 + qRound(metrics.horizontalAdvance(QStringLiteral("альфа — бе"))),
                        QFontMetrics(drawingFont(view)).lineSpacing() / 2);
    // A click at the left margin puts the caret at the start, and the shift click extends the
    // selection to the exact edge. This proves that an x maps to a character edge inside
    // multi-byte text.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(2, inBeta.y()));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, inBeta);
    QCOMPARE(view.selectedText(), QStringLiteral("альфа — бе"));
    // A single click first drops the selection, then the double click picks the whole word around
    // the edge.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, inBeta);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, inBeta);
    QCOMPARE(view.selectedText(), QStringLiteral("бета"));
}

void TestTextView::copyPutsTheSelectionOnTheClipboard() {
    TextView view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    // Read as code page 1251; the expected clipboard strings show the characters these bytes
    // become.
    view.setBytes("\xEF\xE5\xF0\xE2\xE0\xFF \xF1\xF2\xF0\xEE\xEA\xE0\r\nsecond");
    QClipboard* clipboard = QApplication::clipboard();

    // Copying with nothing selected must leave the clipboard as it was.
    clipboard->setText(QStringLiteral("untouched"));
    view.copy();
    QCOMPARE(clipboard->text(), QStringLiteral("untouched"));

    // Right, then Shift+End, selects the first line without its first character.
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    view.copy();
    QCOMPARE(clipboard->text(), QStringLiteral("ервая строка"));

    // Clearing first makes sure the text checked below comes from Ctrl+C and not from the earlier
    // copy.
    clipboard->clear();
    // Shift+Down from the end of the longer first line lands at the end of the shorter "second".
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    // Ctrl+C goes through the view's own key handling, unlike the direct copy() call above.
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("ервая строка\r\nsecond"));
}

void TestTextView::movesScrollTheCaretIntoView() {
    TextView view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QByteArray lines;
    for (int i = 0; i < 100; ++i)
        lines += "line " + QByteArray::number(i) + "\r\n";
    // 100 short lines numbered from 0, then one 3000-character line at the end.
    lines += QByteArray(3000, 'w');
    view.setBytes(lines);
    QScrollBar* vertical = view.verticalScrollBar();
    QScrollBar* horizontal = view.horizontalScrollBar();

    // Page Down scrolls by exactly one page step and moves the caret by as many lines, so the
    // caret lands on the line whose number is pageStep, which Shift+End then selects.
    QTest::keyClick(&view, Qt::Key_PageDown);
    QCOMPARE(vertical->value(), vertical->pageStep());
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(view.selectedText(), QStringLiteral("line %1").arg(vertical->pageStep()));

    // Ctrl+End goes to the end of the long last line, so both scroll bars must reach their maxima
    // to show the caret.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(vertical->value(), vertical->maximum());
    QCOMPARE(horizontal->value(), horizontal->maximum());
    // Shift+Home selects the whole long line and scrolls back to the left edge.
    QTest::keyClick(&view, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(view.selectedText(), QString(3000, u'w'));
    QCOMPARE(horizontal->value(), 0);

    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(vertical->value(), 0);
}

void TestTextView::clickAfterScrollingALongLine() {
    // Far along a line, the first character shown is found from positions kept every few
    // thousand bytes; digits all take the same room, so the position can be checked.
    TextView view;
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // 200,000 digits on one line, with no break.
    const QByteArray digits = QByteArray("0123456789").repeated(20000);
    view.setBytes(digits);
    const double digit = QFontMetricsF(drawingFont(view)).horizontalAdvance(QLatin1Char('0'));
    // Scroll-bar values are pixels. 123457 falls between round figures, and the last offset is the
    // far end of the line.
    const int offsets[] = {0, 40000, 123457, view.horizontalScrollBar()->maximum()};
    for (int offset : offsets) {
        view.horizontalScrollBar()->setValue(offset);
        // Guards that the scroll range really reaches the offset before the offset is used.
        QCOMPARE(view.horizontalScrollBar()->value(), offset);
        const int x = 100;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        // Shift+End selects from the clicked caret to the end of the line, so the selection's
        // length shows where the caret fell.
        QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
        // The caret index is the pixel under the click (offset + x, less the two-pixel margin)
        // measured in digit widths and rounded to the nearest edge. If a digit were 8 pixels wide,
        // offset 40000 would give round(40098 / 8) = 5012, and Shift+End would select 200000 -
        // 5012 = 194988 characters.
        const auto expected = qRound((offset + x - 2) / digit);
        QCOMPARE(view.selectedText().size(), digits.size() - expected);
    }
}

void TestTextView::mouseSelection() {
    TextView view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setBytes("alpha bravo charlie\r\ndelta");
    const QFontMetricsF metrics(drawingFont(view));
    // y is the middle of the first line, so 3 * y is the middle of the second.
    const int y = QFontMetrics(drawingFont(view)).lineSpacing() / 2;
    // Two pixels of margin lie left of the text; aim at the middle of characters.
    const auto at = [&](const QString& before) {
        return QPoint(2 + qRound(metrics.horizontalAdvance(before) + 1), y);
    };

    // The click and double click land inside "bravo", and the double click selects that word.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(QStringLiteral("alpha b")));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at(QStringLiteral("alpha b")));
    QCOMPARE(view.selectedText(), QStringLiteral("bravo"));

    // A click one pixel right of a character edge lands on that edge, so the shift click spans
    // from after "alpha" to after "c".
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(QStringLiteral("alpha")));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      at(QStringLiteral("alpha bravo c")) + QPoint(0, 0));
    QCOMPARE(view.selectedText(), QStringLiteral(" bravo c"));

    // A drag from before "charlie" to after "de" on the next line selects across the line break.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(QStringLiteral("alpha bravo ")));
    QTest::mouseMove(view.viewport(), QPoint(at(QStringLiteral("de")).x(), 3 * y));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {},
                        QPoint(at(QStringLiteral("de")).x(), 3 * y));
    QCOMPARE(view.selectedText(), QStringLiteral("charlie\r\nde"));
}

void TestTextView::tripleClickSelectsTheLine() {
    TextView view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setBytes("alpha bravo\r\ncharlie\ndelta");
    const int lineHeight = QFontMetrics(drawingFont(view)).lineSpacing();
    // Row 0 ends in CR LF, so its triple click includes the break; row 2, "delta", is the last
    // line and has none.
    for (const auto& [row, line] :
         {std::pair{0, QStringLiteral("alpha bravo\r\n")}, std::pair{2, QStringLiteral("delta")}}) {
        const QPoint point(20, row * lineHeight + lineHeight / 2);
        // A double click followed quickly by a click at the same point counts as a triple click.
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(view.selectedText(), line);
        // A click long after the double click is a click again.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(view.selectedText(), QString());
    }
}

// The mouse held above the view while selecting: the view scrolls up, line by line, and
// the selection grows with it, until the mouse comes back or is let go.
void TestTextView::draggingPastAnEdgeScrolls() {
    TextView view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    view.setBytes(text);
    QScrollBar* vertical = view.verticalScrollBar();
    vertical->setValue(150);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    // With the button still down, the mouse moves to 30 pixels above the viewport.
    QTest::mouseMove(view.viewport(), QPoint(0, -30));
    // QTRY keeps processing events while it polls, which gives the view time to scroll more than
    // ten lines up.
    QTRY_VERIFY(vertical->value() < 140);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(0, -30));
    const int stopped = vertical->value();
    QVERIFY(view.selectedText().startsWith(QStringLiteral("line ")));
    QVERIFY(view.selectedText().contains(QStringLiteral("line 149\r\n")));
    // After the release the value must stay put for 200 ms: scrolling stops when the button is let
    // go.
    QTest::qWait(200);
    QCOMPARE(vertical->value(), stopped);
}

void TestTextView::aScreenReaderReadsTheTextCaretAndSelection() {
    TextView view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The second line is read as code page 1251 and ends in a lone LF.
    view.setBytes("alpha bravo\r\n\xCF\xF0\xE8\xE2\xE5\xF2\n");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(accessible != nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text != nullptr);
    QVERIFY(accessible->state().readOnly);
    // Accessible offsets count each line break as one "\n", so 11 + 1 + 6 + 1 = 19, even though
    // the view holds CR LF.
    QCOMPARE(text->characterCount(), 19);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("alpha bravo\nПривет\n"));
    // Offset 12 is the first character after the first break, so offsets 12 to 18 are the six
    // characters of the second line.
    QCOMPARE(text->text(12, 18), QStringLiteral("Привет"));
    QCOMPARE(text->cursorPosition(), 0);
    // Selection 0, set to offsets 6 to 11, covers "bravo", and the caret goes to its end.
    text->setSelection(0, 6, 11);
    QCOMPARE(view.selectedText(), QStringLiteral("bravo"));
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(6, 11));
    QCOMPARE(text->cursorPosition(), 11);
    // Moving the caret drops the selection.
    text->setCursorPosition(13);
    QCOMPARE(text->selectionCount(), 0);
    // A point in the middle of character 14 maps back to offset 14.
    QCOMPARE(text->offsetAtPoint(text->characterRect(14).center()), 14);

    // In UTF-8 an offset counts bytes; one inside a character stands for its end.
    view.setBytes(QStringLiteral("жа").toUtf8());
    // In "жа" each letter is two bytes, so offset 1 falls inside "ж" and becomes 2.
    text->setCursorPosition(1);
    QCOMPARE(text->cursorPosition(), 2);
    // Offsets 1 and 3 become 2 and 4, which is the second letter; text(0, 1) likewise rounds up to
    // the whole first letter.
    text->setSelection(0, 1, 3);
    QCOMPARE(view.selectedText(), QStringLiteral("а"));
    QCOMPARE(text->text(0, 1), QStringLiteral("ж"));
}

// Keys the view must neither claim as a shortcut override nor accept as a press, so that the
// window's shortcuts and actions get them. Plain typing is refused too, since the view is
// read-only.
void TestTextView::windowKeysAreLeftToTheWindow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Right")
        << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("typing") << int(Qt::Key_X) << Qt::KeyboardModifiers();
}

void TestTextView::windowKeysAreLeftToTheWindow() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    TextView view;
    view.setBytes("some text\r\nmore text");
    // Leaving ShortcutOverride unaccepted is what lets a matching window shortcut fire before the
    // key reaches the view.
    QVERIFY(!keyAccepted(&view, QEvent::ShortcutOverride, key, modifiers));
    QVERIFY(!keyAccepted(&view, QEvent::KeyPress, key, modifiers));
    // No key changed the selection, not even Ctrl+Shift+Right.
    QCOMPARE(view.selectedText(), QString());
}

void TestTextView::windowShortcutWinsOverTheView() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new TextView;
    layout->addWidget(view);
    int fired = 0;
    auto* next = new QAction(&window);
    // An action at window level on Ctrl+Right, the key the view must give up.
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right));
    window.addAction(next);
    connect(next, &QAction::triggered, [&fired] { ++fired; });
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    view->setBytes("some text");

    // Ctrl+Shift+Right matches no action and the view ignores it, so nothing fires.
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(fired, 1);
    // The caret is still at the start, because neither Ctrl key moved it, so Shift+End selects the
    // whole text.
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(view->selectedText(), QStringLiteral("some text"));
}

void TestTextView::rightClickAsksForTheMenu() {
    TextView view;
    view.resize(200, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setBytes("some text");
    view.selectAll();
    // The spy requires the view to emit customContextMenuRequested instead of showing a menu
    // itself.
    QSignalSpy asked(&view, &QWidget::customContextMenuRequested);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(30, 5));
    // The right click and the explicit event together must give exactly one request, and it must
    // carry the viewport point.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 5),
                            view.viewport()->mapToGlobal(QPoint(30, 5)));
    QApplication::sendEvent(view.viewport(), &event);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).toPoint(), QPoint(30, 5));
    // The right button leaves the selection that the menu copies.
    QCOMPARE(view.selectedText(), QStringLiteral("some text"));
}

void TestTextView::background() {
    TextView view;
    view.resize(200, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.viewport()->grab().toImage();
    // Five pixels in from the bottom right, away from any text, the empty viewport shows its
    // background colour.
    QCOMPARE(QColor(image.pixel(image.width() - 5, image.height() - 5)), QColor(0xE0, 0xE0, 0xE0));
}

QTEST_MAIN(TestTextView)
#include "test_text_view.moc"
