/*
 * Tests the shared services the windows rely on. These are the plain notice box, the critical
 * error report that dispatch shows when a wrapped handler throws, client-area placement for a
 * centred frame, start-up creation and removal of Form1 to Form3, and MainWindowRole's hold over
 * other windows. Each box is caught by a NextMessageBoxCloser made before the call that opens it,
 * which fills a SeenBox with what the box showed. Dispatch cases run their handler from a
 * zero-delay timer, so the error surfaces inside the event loop, where QTRY_VERIFY waits for it.
 */
#include "app/main_window_role.h"
#include "app/startup.h"
#include "services/dispatch.h"
#include "services/message_box.h"
#include "services/screen_placement.h"
#include "support/temp_folder.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "widget_test_support.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

// Start-up, the message box, the error report and the dispatch that leads to it.
class TestReports : public QObject {
    Q_OBJECT

  signals:
    // Emitted only by dispatchHandsTheSignalsArgumentsOn, to pass an argument through a slot
    // wrapped by dispatch.
    void numberSent(int number);

  private slots:
    void initTestCase() { quietOffscreen(); }

    void theMessageBoxShowsItsTextUnchanged() {
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        // Called directly, so the box opens and is closed before the call returns.
        messageBox(QStringLiteral("Выбери файл для просмотра !"));
        QVERIFY(box.seen);
        QCOMPARE(box.text, QStringLiteral("Выбери файл для просмотра !"));
        QCOMPARE(box.title, QStringLiteral("Brisklet  ver 1.0"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttonCount, 1);
        // The single button stands centred and carries no icon.
        QVERIFY(box.buttonCentred);
        QVERIFY(!box.buttonHasIcon);
    }

    // The notice's text, one line as wide as the box allows or much narrower, stands in the
    // middle of the box, over the OK button, with the same margin on either side.
    void theNoticesTextStandsCentredOverItsButton_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("the text sets the width") << QStringLiteral("Выбери файл для оптимизации !");
        QTest::newRow("the caption sets the width") << QStringLiteral("Да !");
    }
    void theNoticesTextStandsCentredOverItsButton() {
        QFETCH(QString, text);
        QImage drawn;
        QRect button;
        SeenBox box;
        // Runs while the box is open. It grabs the box's drawn image and the OK button's rectangle
        // in the box's own coordinates, both of which are needed after the box closes.
        const NextMessageBoxCloser boxCloser(&box, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            drawn = shown->grab().toImage();
            const QAbstractButton* ok = shown->buttons().value(0);
            button = QRect(ok->mapTo(shown, QPoint()), ok->size());
        });
        messageBox(text);
        QVERIFY(box.seen);
        // The text's ink: the columns above the button that hold a dark pixel.
        int left = drawn.width();
        // left starts past the last column and right before the first, so right >= left holds only
        // if some dark pixel was found.
        int right = -1;
        for (int y = 0; y < button.top(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixelColor(x, y).lightness() < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QVERIFY(right >= left);
        const int marginLeft = left;
        // For example, a width of 250 with ink in columns 40 to 209 gives margins of 40 and 40.
        const int marginRight = drawn.width() - 1 - right;
        QVERIFY2(std::abs(marginLeft - marginRight) <= 2,
                 qPrintable(QStringLiteral("margins %1 and %2").arg(marginLeft).arg(marginRight)));
        // The sums compare doubled centres, so a tolerance of 3 lets the text's centre stand up to
        // 1.5 pixels from the button's.
        QVERIFY2(std::abs((left + right) - (button.left() + button.right())) <= 3,
                 qPrintable(QStringLiteral("text %1 to %2, button %3 to %4")
                                .arg(left)
                                .arg(right)
                                .arg(button.left())
                                .arg(button.right())));
    }

    // Where a window's client area lies for its frame to stand centred on the screen.
    void aFramedWindowIsCentredByItsFrame_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("placed");
        // With no frame the client area itself is centred: (1024 - 252) / 2 = 386 and (768 - 72) /
        // 2 = 348.
        QTest::newRow("no window manager, no frame")
            << QRect(0, 0, 1024, 768) << QSize(252, 72) << QMargins() << QRect(386, 348, 252, 72);
        // The frame is 600 by 449, so its left is (1024 - 600) / 2 = 212 and its top is (768 -
        // 449) / 2 = 159, truncated. The client area starts inside the margins, at 213 and 179.
        QTest::newRow("a title bar and thin borders")
            << QRect(0, 0, 1024, 768) << QSize(598, 424) << QMargins(1, 20, 1, 5)
            << QRect(213, 179, 598, 424);
        // Placement is measured from the screen's own origin: 1024 + (800 - 338) / 2 + 4 = 1259,
        // and (600 - 401) / 2 + 24 = 123.
        QTest::newRow("the second screen, right of the first")
            << QRect(1024, 0, 800, 600) << QSize(330, 373) << QMargins(4, 24, 4, 4)
            << QRect(1259, 123, 330, 373);
        // A frame larger than the screen gets negative offsets, with halves truncated toward zero:
        // (320 - 600) / 2 + 1 = -139, and (200 - 449) / 2 + 20 = -124 + 20 = -104.
        QTest::newRow("a frame larger than the screen")
            << QRect(0, 0, 320, 200) << QSize(598, 424) << QMargins(1, 20, 1, 5)
            << QRect(-139, -104, 598, 424);
    }
    void aFramedWindowIsCentredByItsFrame() {
        QFETCH(QRect, screen);
        QFETCH(QSize, client);
        QFETCH(QMargins, frame);
        QFETCH(QRect, placed);
        QCOMPARE(centredClientArea(screen, client, frame), placed);
    }

    void escapeAndEnterDismissTheMessageBox() {
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            bool pressed = false;
            // The key's timer ends with its round: a box that never opened leaves no key for
            // the next one, nor a write into a flag that is gone.
            const QObject round;
            QTimer::singleShot(0, &round, [key, &pressed] {
                // The flag records whether a modal box existed when the timer fired. If none did,
                // no key is sent and the check below fails.
                pressed = QApplication::activeModalWidget() != nullptr;
                if (pressed)
                    QTest::keyClick(QApplication::activeModalWidget(), key);
            });
            messageBox(QStringLiteral("text"));
            QVERIFY(pressed);
        }
    }

    // Errors thrown by a handler the event loop runs: the error report shows them and the
    // loop goes on.
    void anErrorEndingAHandlerIsReported_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // A full stop is added after a letter, Cyrillic included, or after a digit. None is added
        // after a full stop, an exclamation mark, a closing parenthesis or empty text.
        QTest::newRow("letter gets a full stop") << "Cannot open file /w/a.htm"
                                                 << "Cannot open file /w/a.htm.";
        QTest::newRow("digit gets a full stop") << "I/O error 21"
                                                << "I/O error 21.";
        QTest::newRow("full stop stays alone") << "Done."
                                               << "Done.";
        QTest::newRow("exclamation mark stays") << "Stop !"
                                                << "Stop !";
        QTest::newRow("closing parenthesis stays") << "file (x)"
                                                   << "file (x)";
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("Cyrillic letter gets one") << "Файл"
                                                  << "Файл.";
    }
    void anErrorEndingAHandlerIsReported() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        bool after = false;
        // The zero-delay timer makes the event loop run the wrapped handler. QTRY_VERIFY then
        // spins that loop until the report has been seen.
        QTimer::singleShot(0, this, dispatch([&] {
                               throw std::runtime_error(message.toStdString());
                               after = true;
                           }));
        QTRY_VERIFY(box.seen);
        // after stays false, which shows the throw ends the handler before its last line.
        QVERIFY(!after);
        QCOMPARE(box.text, shown);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttonText, QStringLiteral("OK"));
        QCOMPARE(box.title, QStringLiteral("Brisklet  ver 1.0"));
        QCOMPARE(box.buttonCount, 1);
        QVERIFY(box.buttonCentred);
        QVERIFY(!box.buttonHasIcon);
    }

    // A file may be named like markup; both boxes show such a name as the characters it is.
    void markupInAFileNameIsShownAsPlainText() {
        // The name carries tags that would change the box's look if they were read as rich text.
        const std::string name = "/w/<font size=7 color=green>All files optimized OK";
        SeenBox report;
        const NextMessageBoxCloser reportCloser(&report);
        QTimer::singleShot(0, this,
                           dispatch([&] { throw std::runtime_error("Cannot open file " + name); }));
        QTRY_VERIFY(report.seen);
        // PlainText keeps the tags as the characters they are.
        QCOMPARE(report.textFormat, Qt::PlainText);
        QCOMPARE(report.text, QString::fromStdString("Cannot open file " + name + "."));
        SeenBox notice;
        const NextMessageBoxCloser noticeCloser(&notice);
        messageBox(QString::fromStdString(name));
        QCOMPARE(notice.textFormat, Qt::PlainText);
    }

    void dispatchHandsTheSignalsArgumentsOn() {
        int received = 0;
        // The slot is connected to this object in the same thread, so emit calls it at once and
        // the value can be checked straight after.
        connect(this, &TestReports::numberSent, this,
                dispatch([&](int number) { received = number; }));
        emit numberSent(7);
        QCOMPARE(received, 7);
    }

    void startUpCreatesTheThreeWindowsInOrder() {
        TempFolder folder;
        // The current folder is set to the temporary one, so Edit_Path must show that folder after
        // Form1's creation handler.
        QDir::setCurrent(QString::fromStdString(folder.path()));
        createWindows();
        QVERIFY(Form1 != nullptr && Form2 != nullptr && Form3 != nullptr);
        QVERIFY(Form1->isWindow() && Form2->isWindow() && Form3->isWindow());
        // The help and third windows are created hidden.
        QVERIFY(!Form2->isVisible() && !Form3->isVisible());
        QCOMPARE(Form1->Edit_Path->text(), QDir::currentPath()); // its creation handler ran
        QCOMPARE(Form2->windowTitle(), QStringLiteral("Помощь"));
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        // The application icon must offer at least the 16 and 32 pixel sizes.
        QVERIFY(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)));
        // destroyWindows must leave all three globals null.
        destroyWindows();
        QVERIFY(Form1 == nullptr && Form2 == nullptr && Form3 == nullptr);
    }

    void closingTheMainWindowEndsTheLoop() {
        QWidget main;
        QWidget other;
        new MainWindowRole(&main, {&other});
        main.show();
        other.show();
        // main is closed from inside the loop while other is still shown. exec returning 0 shows
        // the loop ended with main's close.
        QTimer::singleShot(0, &main, &QWidget::close);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!main.isVisible());
    }

    void minimizingTheMainWindowTakesTheShownOthers() {
        QWidget main;
        QWidget shown;
        QWidget hidden;
        new MainWindowRole(&main, {&shown, &hidden});
        main.show();
        shown.show();
        // Minimizing main minimizes the shown window too, while the hidden one is not made
        // visible.
        main.showMinimized();
        QVERIFY(shown.isMinimized());
        QVERIFY(!hidden.isVisible());
        // Restoring main brings the shown window back and leaves the hidden one hidden.
        main.showNormal();
        QVERIFY(!shown.isMinimized());
        QVERIFY(shown.isVisible());
        QVERIFY(!hidden.isVisible());
    }
};

// Creates the application and runs each private slot. The .moc include supplies the meta-object
// code for this Q_OBJECT class and its numberSent signal.
QTEST_MAIN(TestReports)
#include "test_reports.moc"
