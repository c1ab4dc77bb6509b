/*
 * Checks the help window's size and border, its controls' places, colours and stacking, and its
 * text and how it fits. It also checks the link hints and addresses, the keys that hide it and
 * where the focus stays. Each test builds its own window with createdHelpWindow, which runs the
 * creation handler on a hidden window. shownHelpWindow then shows it active for tests that need
 * real layout, focus or mouse input. One test also starts the main form so it can read the hints
 * and captions the help text must quote.
 */
#include "support/temp_folder.h"
#include "ui/Unit2.h"
#include "ui/static_text.h"
#include "url_catcher.h"
#include "widget_test_support.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QToolTip>

namespace {

// The help window as start-up makes it: created hidden, then its creation handler.
std::unique_ptr<TForm2> createdHelpWindow() {
    auto window = std::make_unique<TForm2>();
    // The creation handler runs after construction, as at start-up, and fills in texts, colours
    // and places.
    window->FormCreate();
    return window;
}

std::unique_ptr<TForm2> shownHelpWindow() {
    auto window = createdHelpWindow();
    // Showing the window active is needed for tests that send keys, rest on links or read layout
    // after exposure.
    showActive(*window);
    return window;
}

QStringList helpLines(const TForm2& window) {
    // Each line of the help text is one block, so splitting on newlines gives the text's own
    // lines.
    return window.Memo1->toPlainText().split(QLatin1Char('\n'));
}

// The viewer's tool-button hints, which the help text cites.
const QStringList viewerHints = {
    QStringLiteral("Предыдущий файл (Ctrl+Влево)"), QStringLiteral("Следующий файл (Ctrl+Вправо)"),
    QStringLiteral("Перенос строк (Ctrl+W)"), QStringLiteral("Закрыть просмотр (Escape)")};

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quietOffscreen(); }

    void theWindowStartsHiddenWithItsBorder() {
        const auto window = createdHelpWindow();
        QVERIFY(!window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Помощь"));
        // The size equals the minimum size, so the window cannot be made smaller.
        QCOMPARE(window->size(), QSize(392, 423));
        QCOMPARE(window->minimumSize(), QSize(392, 423));
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(window->windowFlags() & Qt::WindowSystemMenuHint);
        // Having no parent makes the window top-level.
        QVERIFY(window->parentWidget() == nullptr);
    }

    void controlsAndTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // Memo1 covers the whole client area, and the other controls lie over its top left.
        QTest::newRow("Memo1") << "Memo1" << QRect(0, 0, 392, 423);
        QTest::newRow("Memo2") << "Memo2" << QRect(1, 1, 373, 74);
        QTest::newRow("SText_Site") << "SText_Site" << QRect(106, 32, 160, 16);
        QTest::newRow("SText_Post") << "SText_Post" << QRect(126, 51, 120, 16);
    }
    void controlsAndTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        const auto window = createdHelpWindow();
        const auto* control = window->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        // Each control must be a direct child of the window, with geometry in window coordinates.
        QCOMPARE(control->parentWidget(), window.get());
        QCOMPARE(control->geometry(), geometry);
    }

    // The maximize box maximizes: the help text follows the client area, the about block and
    // the links stay at its top; restored, the window has its own size again.
    void maximizedTheHelpTextFillsTheWindow() {
        const auto window = shownHelpWindow();
        window->showMaximized();
        // QTRY waits because maximizing reaches the window later, through the window system.
        QTRY_VERIFY(window->width() > 392 && window->height() > 423);
        QCOMPARE(window->Memo1->geometry(), window->rect());
        // Only Memo1 follows the new size, and the about block and the links keep their fixed
        // places.
        QCOMPARE(window->Memo2->geometry(), QRect(1, 1, 373, 74));
        QCOMPARE(window->SText_Site->geometry(), QRect(106, 32, 160, 16));
        QCOMPARE(window->SText_Post->geometry(), QRect(126, 51, 120, 16));
        window->showNormal();
        QTRY_COMPARE(window->size(), QSize(392, 423));
        QCOMPARE(window->Memo1->geometry(), QRect(0, 0, 392, 423));
    }

    // The border is fixed: a size the frame is dragged to goes back to the window's own,
    // and a maximized window stays maximized.
    void aDraggedSizeGoesBackAndAMaximizedOneStays() {
        const auto window = shownHelpWindow();
        window->resize(500, 520);
        // The window goes back to 392 by 423, and the help text with it.
        QTRY_COMPARE(window->size(), QSize(392, 423));
        QCOMPARE(window->Memo1->geometry(), QRect(0, 0, 392, 423));
        window->showMaximized();
        QTRY_VERIFY(window->width() > 392 && window->height() > 423);
        // The short wait gives any snap-back time to happen before the second check.
        QTest::qWait(50);
        QVERIFY(window->width() > 392 && window->height() > 423);
    }

    // Later children lie on top: the help text at the bottom, the about block over it and
    // the three static texts over that.
    void theAboutBlockLiesOverTheTopOfTheHelpText() {
        const auto window = createdHelpWindow();
        QStringList order;
        // Direct children come back in creation order, which is also their stacking order.
        for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            order << child->objectName();
        QCOMPARE(order, QStringList({"Memo1", "Memo2", "SText_PName", "SText_Site", "SText_Post"}));
        QCOMPARE(window->SText_PName->pos(), QPoint(52, 8));
    }

    void theAboutBlockLeavesTheScrollBarFree() {
        const auto window = shownHelpWindow();
        const QScrollBar* bar = window->Memo1->verticalScrollBar();
        QVERIFY(bar->isVisible());
        // The bar's rectangle is mapped into window coordinates so it can be compared with Memo2's
        // geometry.
        const QRect barRect(bar->mapTo(window.get(), QPoint(0, 0)), bar->size());
        // Memo2 spans x from 1 to 373, so the bar must lie right of that in the 392-wide window.
        QVERIFY2(!barRect.intersects(window->Memo2->geometry()),
                 qPrintable(QStringLiteral("scroll bar at x %1").arg(barRect.left())));
    }

    void coloursFontsAndPointers() {
        const auto window = createdHelpWindow();
        // Both text fields and all three static texts share this background.
        const QColor teal(0, 128, 128);
        for (const QPlainTextEdit* memo : {window->Memo1, window->Memo2}) {
            QCOMPARE(memo->palette().color(QPalette::Base), teal);
            QCOMPARE(memo->palette().color(QPalette::Text), QColor(255, 255, 0));
            QCOMPARE(memo->font().pixelSize(), 13);
            QVERIFY(memo->isReadOnly());
            QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        }
        QCOMPARE(window->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(window->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(window->Memo2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The about block shows an arrow, not a text cursor, over its viewport.
        QCOMPARE(window->Memo2->viewport()->cursor().shape(), Qt::ArrowCursor);

        QCOMPARE(window->SText_PName->palette().color(QPalette::Window), teal);
        QCOMPARE(window->SText_PName->palette().color(QPalette::WindowText), QColor(0, 255, 255));
        QCOMPARE(window->SText_PName->font().pixelSize(), 20);
        QVERIFY(window->SText_PName->font().bold());
        for (const QLabel* link :
             {static_cast<QLabel*>(window->SText_Site), static_cast<QLabel*>(window->SText_Post)}) {
            QCOMPARE(link->palette().color(QPalette::Window), teal);
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 255, 0));
            QCOMPARE(link->font().pixelSize(), 13);
            QVERIFY(link->font().underline());
            QCOMPARE(link->alignment(), Qt::AlignCenter);
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    void theAboutBlock() {
        const auto window = createdHelpWindow();
        QCOMPARE(window->SText_PName->text(), QStringLiteral("Brisklet  ver 1.0"));
        const QStringList lines = window->Memo2->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 4);
        // Three empty lines leave room for the product name and the two links above the block's
        // one line of text.
        QCOMPARE(lines.mid(0, 3), QStringList({"", "", ""}));
        QVERIFY(!lines[3].trimmed().isEmpty());
        // The site label shows the address as stored, capitals and all.
        QCOMPARE(window->SText_Site->text(), QStringLiteral("Brisklet.example.org"));
        QVERIFY(!window->SText_Post->text().isEmpty());
    }

    // A caption wider than its label would be cut off at both ends.
    void everyCaptionFitsItsLabel() {
        const auto window = createdHelpWindow();
        for (const QLabel* label : {window->SText_PName, static_cast<QLabel*>(window->SText_Site),
                                    static_cast<QLabel*>(window->SText_Post)})
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->objectName()));
    }

    void restingOnALinkShowsItsHint_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("hint");
        QTest::newRow("site") << "SText_Site"
                              << QStringLiteral("Посетить сайт:  Brisklet.example.org");
        QTest::newRow("mail") << "SText_Post"
                              << QStringLiteral("Написать мне:  Author@Brisklet.example.org");
    }
    void restingOnALinkShowsItsHint() {
        QFETCH(QString, link);
        QFETCH(QString, hint);
        const auto window = shownHelpWindow();
        auto* label = window->findChild<QLabel*>(link);
        // The hint is checked both as a property and as the text the tooltip actually shows.
        QCOMPARE(label->toolTip(), hint);
        // A ToolTip help event at the label's centre acts like the pointer resting there.
        QHelpEvent rest(QEvent::ToolTip, label->rect().center(),
                        label->mapToGlobal(label->rect().center()));
        QApplication::sendEvent(label, &rest);
        QCOMPARE(QToolTip::text(), hint);
        // The tooltip is hidden so that the next row starts without one.
        QToolTip::hideText();
    }

    void theLinksHandOverLowerCaseAddresses_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("url");
        QTest::newRow("site") << "SText_Site" << QStringLiteral("http://brisklet.example.org");
        QTest::newRow("mail")
            << "SText_Post"
            << QStringLiteral("mailto:author@brisklet.example.org?subject=Brisklet  ver 1.0");
    }
    void theLinksHandOverLowerCaseAddresses() {
        QFETCH(QString, link);
        QFETCH(QString, url);
        const auto window = shownHelpWindow();
        // catcher.urls collects each address handed over while it exists.
        UrlCatcher catcher;
        QTest::mouseClick(window->findChild<QLabel*>(link), Qt::LeftButton);
        QCOMPARE(catcher.urls, QStringList{url});
        // Following a link leaves the help window shown.
        QVERIFY(window->isVisible());
    }

    void aPressDraggedOffALinkOpensNothing() {
        const auto window = shownHelpWindow();
        UrlCatcher catcher;
        QTest::mousePress(window->SText_Site, Qt::LeftButton);
        // The release lands outside the label, so the press alone opens nothing.
        QTest::mouseRelease(window->SText_Site, Qt::LeftButton, {}, QPoint(-5, -5));
        QVERIFY(catcher.urls.isEmpty());
    }

    void theHelpTextHas76LinesWithTheirIndents() {
        const auto window = createdHelpWindow();
        const QStringList lines = helpLines(*window);
        QCOMPARE(lines.size(), 76);
        // Five empty lines keep the first line of text below the about block.
        QCOMPARE(lines.mid(0, 5), QStringList(5, QString()));
        QVERIFY(!lines[5].isEmpty());
        QCOMPARE(lines.mid(74), QStringList(2, QString()));
        // The alternatives are an empty line, a paragraph's first line indented by five, a
        // continuation indented by one, a point, and the separator.
        const QRegularExpression shapes(QStringLiteral(
            "^(|     \\S.*| \\S.*|     - \\S.*| +-  -  -)$")); // paragraph, continuation, point
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(shapes.match(lines[i]).hasMatch(),
                     qPrintable(QStringLiteral("line %1: [%2]").arg(i + 1).arg(lines[i])));
        // The disclaimer follows two empty lines and the separator.
        const qsizetype separator =
            lines.indexOf(QRegularExpression(QStringLiteral("^ +-  -  -$")));
        // The separator must have at least two lines before it, so the next check stays in range.
        QVERIFY(separator > 2);
        QCOMPARE(lines.mid(separator - 2, 2), QStringList(2, QString()));
        // The first line after the separator opens the disclaimer with a paragraph indent.
        QVERIFY(lines[separator + 1].startsWith(QStringLiteral("     ")));
    }

    // The how-to sections, between empty lines: all files in four steps, one file in five,
    // the browser in four, the text in four.
    void theHowToSectionsHaveTheirPoints() {
        const auto window = createdHelpWindow();
        QList<int> points;
        int count = 0;
        // Point lines are counted until the next empty line, which closes the section and records
        // its count. Example: four points and then an empty line record 4. The last two lines are
        // empty, so a final section is closed as well.
        for (const QString& line : helpLines(*window)) {
            if (line.startsWith(QStringLiteral("     - ")))
                ++count;
            else if (line.isEmpty() && count > 0) {
                points << count;
                count = 0;
            }
        }
        QCOMPARE(points, QList<int>({4, 5, 4, 4}));
    }

    // Every quoted text is a hint or caption as the program shows it, and each is cited.
    void theHelpTextCitesTheHintsAndCaptionsExactly() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        // The expected list starts with the viewer hints and adds the main form's tool-button
        // hints and check-box captions.
        QStringList labels = viewerHints;
        for (const QToolButton* button :
             {form->TBut_All, form->TBut_One, form->TBut_Brauz, form->TBut_Text})
            labels << button->toolTip();
        for (const QCheckBox* box :
             {form->CBox_Probels, form->CBox_Empty, form->CBox_Comments, form->CBox_Return})
            labels << box->text();
        const auto window = createdHelpWindow();
        QStringList quoted;
        // A quote ends on the same line it starts, so no captured text spans two lines.
        const QRegularExpression quote(QStringLiteral("\"([^\"\n]*)\""));
        for (auto match = quote.globalMatch(window->Memo1->toPlainText()); match.hasNext();)
            quoted << match.next().captured(1);
        // Sorting both lists checks the quotes as a multiset. Each label must be quoted exactly
        // once, and nothing else may be quoted.
        labels.sort();
        quoted.sort();
        QCOMPARE(quoted, labels);
    }

    // Each line fits the width of the text field: a wrapped line would lose its indents.
    void noLineOfTheHelpTextWraps() {
        const auto window = shownHelpWindow();
        // Waiting for exposure makes the layout use the field's real width.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (QTextBlock block = window->Memo1->document()->begin(); block.isValid();
             block = block.next())
            QVERIFY2(
                block.layout()->lineCount() <= 1,
                qPrintable(
                    QStringLiteral("line %1: %2").arg(block.blockNumber() + 1).arg(block.text())));
    }

    void theFirstShowingIsCentred() {
        const auto window = shownHelpWindow();
        const QPoint screenCentre = window->screen()->availableGeometry().center();
        // A few pixels of rounding are allowed between the frame's centre and the screen's centre.
        QVERIFY((window->frameGeometry().center() - screenCentre).manhattanLength() <= 4);
        // The help text holds the focus when the window first shows.
        QCOMPARE(window->focusWidget(), window->Memo1);
    }

    void escapeHidesWhereverTheFocusIs_data() {
        QTest::addColumn<bool>("focusInText");
        QTest::newRow("help text") << true;
        QTest::newRow("no control") << false;
    }
    void escapeHidesWhereverTheFocusIs() {
        QFETCH(bool, focusInText);
        const auto window = shownHelpWindow();
        if (!focusInText)
            window->Memo1->clearFocus();
        // Without focus in the help text, the key goes to the window itself.
        QWidget* receiver = focusInText ? static_cast<QWidget*>(window->Memo1) : window.get();
        QTest::keyClick(receiver, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    void otherKeysLeaveTheWindowShown_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("letter") << int(Qt::Key_A);
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("page down") << int(Qt::Key_PageDown);
    }
    void otherKeysLeaveTheWindowShown() {
        QFETCH(int, key);
        const auto window = shownHelpWindow();
        // Enter, letters, space and page down are all consumed without hiding the window.
        QTest::keyClick(window->Memo1, static_cast<Qt::Key>(key));
        QVERIFY(window->isVisible());
    }

    void showingAgainKeepsTheScrollPositionAndPlace() {
        const auto window = shownHelpWindow();
        const QPoint place = window->pos() + QPoint(37, -21); // where the user moved it
        window->move(place);
        QScrollBar* bar = window->Memo1->verticalScrollBar();
        // The range must reach past 10, so that setting 10 is not clamped.
        QVERIFY(bar->maximum() > 10);
        bar->setValue(10);
        // Escape only hides the window, so showing it again keeps the scroll value and the moved
        // place.
        QTest::keyClick(window->Memo1, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(bar->value(), 10);
        QCOMPARE(window->pos(), place);
    }

    void aClickInTheAboutBlockLeavesTheFocusInTheHelpText_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QPoint>("place");
        // The about block takes the focus from nowhere and passes it on; the static texts
        // take none, so it stays where it was.
        QTest::addColumn<bool>("focusNowhereFirst");
        QTest::newRow("about block") << "Memo2" << QPoint(10, 60) << true;
        QTest::newRow("product name") << "SText_PName" << QPoint(5, 5) << false;
        QTest::newRow("site link") << "SText_Site" << QPoint(80, 8) << false;
    }
    void aClickInTheAboutBlockLeavesTheFocusInTheHelpText() {
        QFETCH(QString, control);
        QFETCH(QPoint, place);
        QFETCH(bool, focusNowhereFirst);
        const auto window = shownHelpWindow();
        const UrlCatcher catcher;
        if (focusNowhereFirst)
            window->Memo1->clearFocus();
        auto* target = window->findChild<QWidget*>(control);
        // Clicks on a text field land on its viewport, so the about block is clicked there.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(target))
            target = memo->viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, place);
        // After each kind of click, the focus ends in the help text.
        QCOMPARE(QApplication::focusWidget(), window->Memo1);
    }

    void tabNeverLeavesTheHelpText() {
        const auto window = shownHelpWindow();
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Tab}) {
            // Each key goes to whatever has the focus, so a move out of the help text would show
            // at once.
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(QApplication::focusWidget(), window->Memo1);
        }
    }
};

QTEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
