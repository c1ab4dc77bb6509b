/*
 * Drives the viewer window TForm3 together with the main window TForm1, which lists files written
 * to a temporary folder. The tests check what the user sees: window and tool-bar layout, shortcuts
 * and menu, size and line-count labels, decoding, word wrap, stepping to the next or previous
 * file, message boxes for missing or locked files, and hiding and reshowing. Each test writes
 * files into a TempFolder, builds a Windows pair linked in both directions, and opens a file by
 * selecting a list row and clicking the main window's text button. Seen takes a snapshot of the
 * viewer's visible state, so a test can require that a failed command changed nothing.
 */
#include "services/beep.h"
#include "support/exclusive_lock.h"
#include "support/temp_folder.h"
#include "ui/Unit3.h"
#include "ui/file_list_box.h"
#include "ui/textview/text_view.h"
#include "widget_test_support.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Expected prefixes of the count label, each followed by the number; the two trailing spaces are
// part of the text.
const QString unwrappedCount = QStringLiteral("Всего строк без учета переноса -  ");
const QString wrappedCount = QStringLiteral("Всего строк с учетом переноса -  ");

// The exact size label for a size in bytes, trailing blanks included.
QString sizeLine(int size) {
    return QStringLiteral("Размер файла -  %1 Байт.    ").arg(size);
}

// Expected window title: a fixed prefix, then the path's std::string bytes, which fromStdString
// reads as UTF-8.
QString titleFor(const std::string& path) {
    return QStringLiteral("Просмотр файла - ") + QString::fromStdString(path);
}

// A long line of words, many times wider than the viewer.
QByteArray longLine() {
    // 300 pieces, "word0 " to "word299 ": 10 of 6 bytes, 90 of 7 and 200 of 8, so 2290 bytes with
    // no line break.
    QByteArray line;
    for (int i = 0; i < 300; ++i)
        line += "word" + QByteArray::number(i) + ' ';
    return line;
}

// The main window and the viewer as start-up makes them, each given the other's interface.
class Windows {
  public:
    // The main window is built first and the viewer second, and each gets a pointer to the other.
    // Members are destroyed in reverse order, so the viewer goes before the main window.
    explicit Windows(const std::string& folder)
        : main_(startedForm(folder)), viewer_(std::make_unique<TForm3>()) {
        viewer_->setFileList(main_.get());
        main_->setViewer(viewer_.get());
    }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    TForm1* main() const { return main_.get(); }
    TForm3* viewer() const { return viewer_.get(); }

    // Shows the entry at row through the main window's tool button.
    void view(int row) const {
        // Selecting the row and then clicking the button is the path a user takes, so the viewer
        // opens whatever that row names.
        main_->FLBox->setCurrentRow(row);
        QTest::mouseClick(main_->TBut_Text, Qt::LeftButton);
    }
    // A key as the user presses it in the viewer, whose text view has the focus.
    bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        // The key goes to REdit only if the viewer really is active and REdit has the focus.
        // Otherwise press returns false, so a QVERIFY around it fails instead of the key landing
        // somewhere else.
        viewer_->activateWindow();
        if (!QTest::qWaitForWindowActive(viewer_.get()) || !viewer_->REdit->hasFocus())
            return false;
        QTest::keyClick(viewer_->REdit, key, modifiers);
        return true;
    }

  private:
    std::unique_ptr<TForm1> main_;
    std::unique_ptr<TForm3> viewer_;
};

// What the user sees of the viewer, to tell that a command left it alone.
struct Seen {
    QString title;
    QString size;
    QString count;
    qsizetype length = 0;
    bool visible = false;
    // Defaulted equality compares all five fields, so a change in title, either label, text length
    // or visibility makes two sights differ.
    bool operator==(const Seen&) const = default;
};

// What QCOMPARE prints of two sights that differ: the short parts first, and the text as
// it is, not escaped.
char* toString(const Seen& sight) {
    // QTest finds this overload for Seen by argument-dependent lookup. The multi-argument arg
    // fills %3 to %5 in one pass, so a % sign inside a label or the title is not taken as a
    // placeholder.
    const QString text = QStringLiteral("%1, %2 bytes, count \"%3\", size \"%4\", title \"%5\"")
                             .arg(sight.visible ? "shown" : "hidden")
                             .arg(sight.length)
                             .arg(sight.count, sight.size, sight.title);
    // QTest frees the returned buffer with delete[], hence the copy made with qstrdup.
    return qstrdup(text.toUtf8().constData());
}

// Reads the five things Seen holds, in its field order.
Seen seen(const TForm3* viewer) {
    return {viewer->windowTitle(), viewer->Lab_Size->text(), viewer->Lab_SCount->text(),
            viewer->REdit->textLength(), viewer->isVisible()};
}

} // namespace

class TestViewer : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        quietOffscreen();
        // The hook captures this and counts each beep in beeps_.
        setBeeper([this] { ++beeps_; });
    }
    // Removing the hook after the last test keeps it from reaching the test object once that
    // object is gone.
    void cleanupTestCase() { setBeeper({}); }
    // Runs before every test and every data row, so each one counts only its own beeps.
    void init() { beeps_ = 0; }

    void theWindowAsCreated() {
        // A freshly made viewer that was never shown: fixed size, tool-bar geometry, hints that
        // name each shortcut, word wrap off and the view's background.
        TForm3 viewer;
        QVERIFY(viewer.isHidden());
        QCOMPARE(viewer.size(), QSize(600, 450));
        QCOMPARE(viewer.ToolBar1->height(), 24);
        const std::pair<QToolButton*, QString> buttons[] = {
            {viewer.TBut_Prev, QStringLiteral("Предыдущий файл (Ctrl+Влево)")},
            {viewer.TBut_Next, QStringLiteral("Следующий файл (Ctrl+Вправо)")},
            {viewer.TBut_Wrap, QStringLiteral("Перенос строк (Ctrl+W)")},
            {viewer.TBut_Close, QStringLiteral("Закрыть просмотр (Escape)")},
        };
        for (const auto& [button, hint] : buttons) {
            QCOMPARE(button->toolTip(), hint);
            QCOMPARE(button->size(), QSize(23, 22));
            QVERIFY(button->autoRaise());
            QVERIFY(!button->icon().pixmap(16, 16).isNull());
        }
        QVERIFY(!viewer.TBut_Wrap->isChecked());
        QVERIFY(!viewer.REdit->wordWrap());
        QCOMPARE(viewer.TBut_Sep1->width(), 8);
        QCOMPARE(viewer.TBut_Sep2->width(), 8);
        QCOMPARE(viewer.Lab_Sep->width(), 24);
        QCOMPARE(viewer.REdit->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
        // Among the viewer's widgets only REdit may take focus, so a click on a tool button never
        // pulls the focus from the text. Widgets that belong to other windows, such as popup
        // menus, are exempt.
        const QList<QWidget*> children = viewer.findChildren<QWidget*>();
        for (const QWidget* child : children)
            QVERIFY2(child == viewer.REdit || child->focusPolicy() == Qt::NoFocus ||
                         child->window() != &viewer,
                     child->metaObject()->className());
    }

    void theShortcutsAndTheMenu() {
        TForm3 viewer;
        QCOMPARE(viewer.N_Prev->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Left));
        QCOMPARE(viewer.N_Next->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Right));
        QCOMPARE(viewer.N_Wrap->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
        QCOMPARE(viewer.N_Close->shortcut(), QKeySequence(Qt::Key_Escape));
        // The N_Events menu exists, but its menu action is hidden.
        QVERIFY(!viewer.N_Events->menuAction()->isVisible());
        // The context menu holds exactly one entry, the copy action.
        QCOMPARE(viewer.PopupMenu1->actions(), QList<QAction*>{viewer.N_Copy});
        QCOMPARE(viewer.N_Copy->text(), QStringLiteral("Копировать"));
        QCOMPARE(viewer.N_Copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
        QVERIFY(viewer.N_Copy->isShortcutVisibleInContextMenu());
    }

    void sizeAndLineCount_data() {
        // Size counts bytes after each lone CR or LF has become CR LF, as TextView holds them. The
        // count label differs from TextView::lineCount: a trailing break adds no line, and an
        // empty file has zero lines, not one.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty file") << QByteArray() << 0 << 0;
        QTest::newRow("a CR LF b") << QByteArray("a\r\nb") << 4 << 2;
        QTest::newRow("a CR LF b CR LF") << QByteArray("a\r\nb\r\n") << 6 << 2;
        QTest::newRow("a LF b") << QByteArray("a\nb") << 4 << 2;
        QTest::newRow("a CR b") << QByteArray("a\rb") << 4 << 2;
        QTest::newRow("a LF CR b") << QByteArray("a\n\rb") << 6 << 3;
        QTest::newRow("only a line break") << QByteArray("\n") << 2 << 1;
        QTest::newRow("NUL counts one") << QByteArray("a\0b", 3) << 3 << 1;
        // Shown as UTF-8, counted as bytes.
        QTest::newRow("UTF-8 of several bytes a character")
            << QByteArray("\xD0\xB1 \xE2\x80\x94 \xF0\x9F\x98\x80\r\n\xD0\xB6") << 15 << 2;
    }
    void sizeAndLineCount() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, size);
        QFETCH(int, lines);
        TempFolder folder;
        // folder.write returns the full path, and the title must show it.
        const std::string path = folder.write("a.htm", bytes.toStdString());
        const Windows windows(folder.path());
        windows.view(0);
        TForm3* viewer = windows.viewer();
        QVERIFY(viewer->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        QCOMPARE(viewer->windowTitle(), titleFor(path));
        QCOMPARE(viewer->Lab_Size->text(), sizeLine(size));
        QCOMPARE(viewer->Lab_SCount->text(), unwrappedCount + QString::number(lines));
        // Opening a file hands the focus to the text view.
        QVERIFY(viewer->REdit->hasFocus());
    }

    // A file with longer numbers leaves the window as wide as it was, and the user may make
    // it narrower than the tool bar: the labels are cut off.
    void theWindowNeverSizesItselfAndShrinksFreely() {
        TempFolder folder;
        folder.write("a.htm", "x\r\n");
        // 3,000,000 lone LFs become 6,000,000 bytes once each is CR LF, so both labels carry much
        // longer numbers than for a.htm.
        folder.write("b.htm", std::string(3'000'000, '\n'));
        const Windows windows(folder.path());
        windows.view(0);
        TForm3* viewer = windows.viewer();
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        const QSize before = viewer->size();
        windows.view(1);
        // processEvents lets any resize the new labels might trigger take effect before the size
        // is compared.
        QApplication::processEvents();
        QCOMPARE(viewer->size(), before);
        // 120 x 60 is far narrower than the tool bar, and the window must still accept it.
        viewer->resize(120, 60);
        QApplication::processEvents();
        QCOMPARE(viewer->size(), QSize(120, 60));
    }

    // Every item of the tool bar keeps its place and its width in a window of any width: a
    // narrow window cuts the bar off at its right edge and squeezes nothing, so the bar shows
    // the left part of what a wide window shows.
    void aNarrowWindowCutsTheToolBarOff_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("320, in the size label") << 320;
        QTest::newRow("420, in the count label") << 420;
        QTest::newRow("480, in the count's number") << 480;
        QTest::newRow("600, the whole bar") << 600;
    }
    void aNarrowWindowCutsTheToolBarOff() {
        QFETCH(int, width);
        TempFolder folder;
        folder.write("a.htm", "alpha bravo\r\n");
        const Windows windows(folder.path());
        windows.view(0);
        TForm3* viewer = windows.viewer();
        // The bar at 900 pixels is the reference image; QTRY waits until the layout has applied
        // each resize.
        viewer->resize(900, 200);
        QTRY_COMPARE(viewer->ToolBar1->width(), 900);
        const QImage wide = viewer->ToolBar1->grab().toImage();
        viewer->resize(width, 200);
        QTRY_COMPARE(viewer->ToolBar1->width(), width);

        // Items in their order, with their fixed widths; -1 marks a label, whose width must
        // instead fit its text.
        const std::pair<QWidget*, int> items[] = {
            {viewer->TBut_Prev, 23}, {viewer->TBut_Next, 23}, {viewer->TBut_Sep1, 8},
            {viewer->TBut_Wrap, 23}, {viewer->TBut_Sep2, 8},  {viewer->TBut_Close, 23},
            {viewer->Lab_Sep, 24},   {viewer->Lab_Size, -1},  {viewer->Lab_SCount, -1},
        };
        int left = 0;
        // Each item must start where the one before it ended and be at least its expected width,
        // whatever the window width.
        for (const auto& [item, described] : items) {
            const auto* label = qobject_cast<QLabel*>(item);
            // The qobject_cast result is dereferenced only for the -1 entries, which are the
            // labels.
            const int expected =
                described >= 0 ? described : label->fontMetrics().horizontalAdvance(label->text());
            QCOMPARE(item->x(), left);
            QVERIFY2(item->width() >= expected, qPrintable(item->objectName()));
            left += item->width();
        }
        // The items together are wider than 480 pixels, so the narrower rows really cut something
        // off.
        QVERIFY(left > 480);
        // The narrow bar must match the left part of the wide one pixel for pixel.
        QCOMPARE(viewer->ToolBar1->grab().toImage(), wide.copy(0, 0, width, wide.height()));
    }

    // A page is read as UTF-8 when its bytes are valid UTF-8, else as code page 1251; the
    // copy holds the characters shown.
    void aPageShowsInUtf8OrCodePage1251_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("code page 1251")
            << QByteArray("<p>\xCF\xF0\xE8\xE2\xE5\xF2</p>") << QStringLiteral("<p>Привет</p>");
        QTest::newRow("UTF-8") << QByteArray("<p>\xD0\x9F\xD1\x80\xD0\xB8 \xE2\x80\x94 x</p>")
                               << QStringLiteral("<p>При — x</p>");
        // A single invalid byte at the end makes the whole page code page 1251, so the earlier
        // UTF-8 sequences show as two or three characters each.
        QTest::newRow("one byte that is no UTF-8 makes the page code page 1251")
            << QByteArray("\xD0\x9F \xE2\x80\x94 \xB8") << QStringLiteral("Рџ вЂ” ё");
    }
    void aPageShowsInUtf8OrCodePage1251() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        TempFolder folder;
        folder.write("a.htm", bytes.toStdString());
        const Windows windows(folder.path());
        windows.view(0);
        // Ctrl+A and then Ctrl+C copy everything, so the clipboard holds exactly the decoded text.
        QVERIFY(windows.press(Qt::Key_A, Qt::ControlModifier));
        QVERIFY(windows.press(Qt::Key_C, Qt::ControlModifier));
        QCOMPARE(QApplication::clipboard()->text(), shown);
        // No row has a line break, so the size is the raw byte count.
        QCOMPARE(windows.viewer()->Lab_Size->text(), sizeLine(int(bytes.size())));
    }

    // A name of an older Windows disk, in code page 1251: the title reads it as the file
    // list does, and its own words stay as they are.
    void aCp1251NameReadsAsCyrillicInTheTitle() {
        TempFolder folder;
        // The name is written as raw bytes; the expected title joins the folder path and the name
        // as it should read.
        const std::string path = folder.write("\xCF\xF0\xE8\xE2\xE5\xF2.htm", "x");
        const Windows windows(folder.path());
        windows.view(0);
        QCOMPARE(windows.viewer()->windowTitle(),
                 titleFor(folder.path() + "/") + QStringLiteral("Привет.htm"));
    }

    void aLongLineWrapsAndBack() {
        TempFolder folder;
        folder.write("a.htm", longLine().toStdString());
        const Windows windows(folder.path());
        windows.view(0);
        TForm3* viewer = windows.viewer();
        const QString size = viewer->Lab_Size->text();
        // Unwrapped, the whole file is one line, too wide for the window.
        QCOMPARE(viewer->Lab_SCount->text(), unwrappedCount + "1");
        QVERIFY(viewer->REdit->horizontalScrollBar()->isVisible());

        // Ctrl+W switches the view's wrap and the button's checked state together, and changes the
        // label to the wrapped prefix.
        QVERIFY(windows.press(Qt::Key_W, Qt::ControlModifier));
        QVERIFY(viewer->REdit->wordWrap());
        QVERIFY(viewer->TBut_Wrap->isChecked());
        const QString wrapped = viewer->Lab_SCount->text();
        QVERIFY2(wrapped.startsWith(wrappedCount), qPrintable(wrapped));
        // The number after the prefix is the view's own display-line count, more than two for 2290
        // bytes.
        QVERIFY2(wrapped.mid(wrappedCount.size()).toInt() > 2, qPrintable(wrapped));
        QCOMPARE(wrapped.mid(wrappedCount.size()).toLongLong(), viewer->REdit->lineCount());
        // Scroll-bar visibility follows the layout, hence the wait.
        QTRY_VERIFY(!viewer->REdit->horizontalScrollBar()->isVisible());
        QCOMPARE(viewer->Lab_Size->text(), size);

        // The tool button does the same as the key; its look follows the word wrap.
        QTest::mouseClick(viewer->TBut_Wrap, Qt::LeftButton);
        QVERIFY(!viewer->REdit->wordWrap());
        QVERIFY(!viewer->TBut_Wrap->isChecked());
        QCOMPARE(viewer->Lab_SCount->text(), unwrappedCount + "1");
        // The button takes no focus, so the text view keeps it.
        QVERIFY(viewer->REdit->hasFocus());
    }

    // Next and previous start from the main window's list, and the view's own use of
    // Ctrl+Left and Ctrl+Right (words) never gets the keys.
    void ctrlLeftAndRightStepThroughTheList() {
        TempFolder folder;
        std::string paths[4];
        for (int i = 0; i < 4; ++i)
            paths[i] = folder.write(std::string(1, char('a' + i)) + ".htm", "one two three");
        const Windows windows(folder.path());
        windows.view(0);
        TForm3* viewer = windows.viewer();
        QVERIFY(windows.press(Qt::Key_Right, Qt::ControlModifier));
        QCOMPARE(viewer->windowTitle(), titleFor(paths[1]));
        // The main window's selection follows the viewer.
        QCOMPARE(windows.main()->SelectedFile(), paths[1]);

        // The user selects another entry in the main window: next starts from there.
        windows.main()->FLBox->setCurrentRow(2);
        // Next starts from row 2 and goes to d.htm, not from the shown b.htm to c.htm.
        QVERIFY(windows.press(Qt::Key_Right, Qt::ControlModifier));
        QCOMPARE(viewer->windowTitle(), titleFor(paths[3]));
        QVERIFY(windows.press(Qt::Key_Left, Qt::ControlModifier));
        QCOMPARE(viewer->windowTitle(), titleFor(paths[2]));
        QCOMPARE(windows.main()->SelectedFile(), paths[2]);

        // The tool buttons step the same way as the keys.
        QTest::mouseClick(viewer->TBut_Prev, Qt::LeftButton);
        QCOMPARE(viewer->windowTitle(), titleFor(paths[1]));
        QTest::mouseClick(viewer->TBut_Next, Qt::LeftButton);
        QCOMPARE(viewer->windowTitle(), titleFor(paths[2]));
        // None of these steps reached an end of the list.
        QCOMPARE(beeps_, 0);
    }

    void atTheEndsOnlyABeep_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<Qt::Key>("key");
        // The first row with Left and the last row with Right: each step would go past an end.
        QTest::newRow("previous at the first") << 0 << Qt::Key_Left;
        QTest::newRow("next at the last") << 2 << Qt::Key_Right;
    }
    void atTheEndsOnlyABeep() {
        QFETCH(int, row);
        QFETCH(Qt::Key, key);
        TempFolder folder;
        for (const char* name : {"a.htm", "b.htm", "c.htm"})
            folder.write(name, "text");
        const Windows windows(folder.path());
        windows.view(row);
        const Seen before = seen(windows.viewer());
        // The key beeps once and changes neither the selection nor anything shown.
        QVERIFY(windows.press(key, Qt::ControlModifier));
        QCOMPARE(beeps_, 1);
        QCOMPARE(windows.main()->FLBox->currentRow(), row);
        QCOMPARE(seen(windows.viewer()), before);
    }

    void inAnEmptyListOnlyABeep() {
        TempFolder folder;
        folder.write("a.htm", "text");
        const Windows windows(folder.path());
        windows.view(0);
        // A mask that matches nothing empties the list after the viewer has shown a.htm.
        windows.main()->Edit_Mask->setText(QStringLiteral("*.none"));
        QCOMPARE(windows.main()->FLBox->count(), 0);
        const Seen before = seen(windows.viewer());
        QVERIFY(windows.press(Qt::Key_Right, Qt::ControlModifier));
        QVERIFY(windows.press(Qt::Key_Left, Qt::ControlModifier));
        // Each of the two keys beeps once.
        QCOMPARE(beeps_, 2);
        QCOMPARE(seen(windows.viewer()), before);
    }

    void noFileLeavesTheViewerAlone_data() {
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("nothing selected, viewer hidden") << false << false;
        QTest::newRow("nothing selected, viewer shown") << true << false;
        QTest::newRow("file deleted, viewer hidden") << false << true;
        QTest::newRow("file deleted, viewer shown") << true << true;
    }
    void noFileLeavesTheViewerAlone() {
        QFETCH(bool, shownBefore);
        QFETCH(bool, deleted);
        TempFolder folder;
        folder.write("a.htm", "first");
        const std::string second = folder.write("b.htm", "second file");
        const Windows windows(folder.path());
        if (shownBefore)
            windows.view(0);
        const Seen before = seen(windows.viewer());
        // Either the selected b.htm is deleted from disk while its entry stays, or no entry is
        // selected.
        if (deleted) {
            windows.main()->FLBox->setCurrentRow(1);
            std::remove(second.c_str());
        } else {
            windows.main()->FLBox->clearSelection();
        }
        // box and boxCloser are created before the click, because the message appears while the
        // click is handled.
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        QTest::mouseClick(windows.main()->TBut_Text, Qt::LeftButton);
        QVERIFY(box.seen);
        QCOMPARE(box.text, QStringLiteral("Выбери файл для просмотра !"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(seen(windows.viewer()), before);
        // The list still has both entries, so the failed view did not refresh it.
        QCOMPARE(windows.main()->FLBox->count(), 2);
    }

    // Next selects the entry before it looks at the file.
    void nextOntoADeletedFileMovesTheSelection() {
        TempFolder folder;
        folder.write("a.htm", "first");
        const std::string second = folder.write("b.htm", "second");
        const Windows windows(folder.path());
        windows.view(0);
        const Seen before = seen(windows.viewer());
        std::remove(second.c_str());
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        QTest::mouseClick(windows.viewer()->TBut_Next, Qt::LeftButton);
        QCOMPARE(box.text, QStringLiteral("Выбери файл для просмотра !"));
        // The selection moved to row 1 even though the file is gone, while the viewer kept showing
        // a.htm.
        QCOMPARE(windows.main()->FLBox->currentRow(), 1);
        QCOMPARE(seen(windows.viewer()), before);
    }

    void aLockedFileIsReported_data() {
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("viewer shown") << true;
        QTest::newRow("viewer hidden") << false;
    }
    void aLockedFileIsReported() {
        QFETCH(bool, shownBefore);
        TempFolder folder;
        folder.write("a.htm", "first file");
        const std::string locked = folder.write("b.htm", "second");
        const Windows windows(folder.path());
        if (shownBefore)
            windows.view(0);
        const Seen before = seen(windows.viewer());
        const ExclusiveLock lock(locked);
        // Checking locked() makes the test fail, instead of passing without a lock, when the lock
        // could not be taken.
        QVERIFY(lock.locked());
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        windows.view(1);
        QVERIFY(box.seen);
        // A critical box with a fixed title, with the path in its text.
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Brisklet  ver 1.0"));
        QCOMPARE(box.text, QString::fromStdString("Cannot open file " + locked + "."));
        const TForm3* viewer = windows.viewer();
        // The viewer takes the locked file's title and empties its text, but keeps both labels
        // from before and stays shown or hidden as it was.
        QCOMPARE(viewer->windowTitle(), titleFor(locked));
        QCOMPARE(viewer->REdit->textLength(), 0);
        QCOMPARE(viewer->Lab_Size->text(), before.size);
        QCOMPARE(viewer->Lab_SCount->text(), before.count);
        QCOMPARE(viewer->isVisible(), shownBefore);
    }

    void wrapStaysOnAcrossFilesAndReshowing() {
        TempFolder folder;
        folder.write("a.htm", longLine().toStdString());
        folder.write("b.htm", longLine().toStdString());
        const Windows windows(folder.path());
        windows.view(0);
        TForm3* viewer = windows.viewer();
        // Wrap is switched on once; the next file has the same text, so it must give the same
        // wrapped count.
        QVERIFY(windows.press(Qt::Key_W, Qt::ControlModifier));
        const QString wrapped = viewer->Lab_SCount->text();
        QVERIFY(windows.press(Qt::Key_Right, Qt::ControlModifier));
        QCOMPARE(viewer->Lab_SCount->text(), wrapped);
        QVERIFY(viewer->TBut_Wrap->isChecked());

        // Escape hides the viewer, and opening a file again shows it with wrap still on.
        QVERIFY(windows.press(Qt::Key_Escape));
        QVERIFY(viewer->isHidden());
        windows.view(0);
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->REdit->wordWrap());
        QVERIFY(viewer->TBut_Wrap->isChecked());
        QCOMPARE(viewer->Lab_SCount->text(), wrapped);
    }

    // The count of display lines is taken at the width the viewer will show, also before its
    // first showing.
    void aHiddenViewerCountsAtItsOwnWidth() {
        TempFolder folder;
        folder.write("a.htm", longLine().toStdString());
        const Windows windows(folder.path());
        // Wrap is turned on while the viewer has never been shown, so the first count is made
        // while it is hidden.
        windows.viewer()->N_WrapClick();
        windows.view(0);
        const QString counted = windows.viewer()->Lab_SCount->text();
        QVERIFY(QTest::qWaitForWindowExposed(windows.viewer()));
        // Counting again once the window is exposed must give the same label.
        windows.viewer()->showLineCount();
        QCOMPARE(windows.viewer()->Lab_SCount->text(), counted);
    }

    void ctrlCCopiesExactlyTheSelection() {
        TempFolder folder;
        folder.write("a.htm", "first line\r\nsecond");
        const Windows windows(folder.path());
        windows.view(0);
        TForm3* viewer = windows.viewer();
        // The spy proves that Ctrl+C goes through N_Copy, and only once.
        QSignalSpy copies(viewer->N_Copy, &QAction::triggered);
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->setText(QStringLiteral("before"));
        QVERIFY(windows.press(Qt::Key_Right));
        // From after "f", Shift+Down keeps column 1 on "second".
        QVERIFY(windows.press(Qt::Key_Down, Qt::ShiftModifier));
        QVERIFY(windows.press(Qt::Key_C, Qt::ControlModifier));
        QCOMPARE(copies.count(), 1);
        QCOMPARE(clipboard->text(), QStringLiteral("irst line\r\ns"));

        clipboard->setText(QStringLiteral("before"));
        // Triggering the action directly copies the same selection.
        viewer->N_Copy->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("irst line\r\ns"));
    }

    void aRightClickOpensTheMenu() {
        TempFolder folder;
        folder.write("a.htm", "text");
        const Windows windows(folder.path());
        windows.view(0);
        TForm3* viewer = windows.viewer();
        // A press of the right button alone never makes the menu request off a real desktop.
        const QPoint place(20, 10);
        QTest::mouseClick(viewer->REdit->viewport(), Qt::RightButton, {}, place);
        QContextMenuEvent request(QContextMenuEvent::Mouse, place,
                                  viewer->REdit->viewport()->mapToGlobal(place));
        QApplication::sendEvent(viewer->REdit->viewport(), &request);
        // QTRY waits for the menu to appear, and the menu is closed so that no popup outlives the
        // test.
        QTRY_VERIFY(viewer->PopupMenu1->isVisible());
        viewer->PopupMenu1->close();
    }

    void aShownViewerIsNotBroughtToTheFront() {
        TempFolder folder;
        folder.write("a.htm", "first");
        const std::string second = folder.write("b.htm", "second");
        const Windows windows(folder.path());
        windows.view(0);
        QVERIFY(QTest::qWaitForWindowActive(windows.viewer()));
        // The main window is made active after the viewer was.
        windows.main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(windows.main()));
        windows.view(1);
        QCOMPARE(windows.viewer()->windowTitle(), titleFor(second));
        // Viewing another file updates the title but leaves the main window active.
        QCOMPARE(QApplication::activeWindow(), windows.main());
    }

    void escapeHidesAndItComesBackWhereItWas() {
        TempFolder folder;
        folder.write("a.htm", "text");
        const Windows windows(folder.path());
        windows.view(0);
        TForm3* viewer = windows.viewer();
        // At its first showing the window, its frame included, is 600 x 450 and centred.
        QCOMPARE(viewer->frameGeometry().size(), QSize(600, 450));
        // Centred on the available area of the screen the viewer is on.
        QCOMPARE(viewer->frameGeometry().center(), viewer->screen()->availableGeometry().center());

        const QRect moved(40, 50, 500, 300);
        // The window is moved and resized before it is hidden.
        viewer->setGeometry(moved);
        QVERIFY(windows.press(Qt::Key_Escape));
        QVERIFY(viewer->isHidden());
        windows.view(0);
        QVERIFY(viewer->isVisible());
        // Reshowing puts it back at exactly that geometry.
        QCOMPARE(viewer->geometry(), moved);
    }

    void theCloseButtonHides() {
        TempFolder folder;
        folder.write("a.htm", "text");
        const Windows windows(folder.path());
        windows.view(0);
        const Seen before = seen(windows.viewer());
        // The close button hides the viewer and leaves the main window shown.
        QTest::mouseClick(windows.viewer()->TBut_Close, Qt::LeftButton);
        QVERIFY(windows.viewer()->isHidden());
        QVERIFY(windows.main()->isVisible());
        Seen after = seen(windows.viewer());
        // Only visibility may differ, so it is set to match before the comparison.
        after.visible = true;
        QCOMPARE(after, before);
    }

  private:
    // Incremented by the beep hook and reset to zero by init.
    int beeps_ = 0;
};

QTEST_MAIN(TestViewer)
#include "test_viewer.moc"
