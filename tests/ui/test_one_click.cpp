/*
 * Drives the one-click button TBut_One of a form started on a temporary folder of .htm pages, and
 * checks the bytes it writes back and the boxes it shows. Each case writes pages with TempFolder
 * and starts the form with startedForm. It then sets the check boxes or the list selection and
 * clicks. Finally it reads the files back, or inspects the SeenBox filled by a
 * NextMessageBoxCloser made before the click. One sample page holds every case the four check
 * boxes act on, so one table covers each box alone and all of them together.
 */
#include "support/temp_folder.h"
#include "ui/file_list_box.h"
#include "widget_test_support.h"

#include <QCheckBox>
#include <QToolButton>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Blanks around lines, an empty line, a line of blanks, a comment, no final line break.
const std::string page = "  a  \r\n\r\n \t \r\n<!--c-->b\r\n  c";

} // namespace

// Each private slot is one test case, and each builds its own folder and form, so no state passes
// from one case to the next.
class TestOneClick : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quietOffscreen(); }

    // Each row gives the four check box states and the exact bytes expected in b.htm. Every line,
    // the last one too, ends in CRLF afterwards.
    void eachCheckBoxHasItsEffect_data() {
        QTest::addColumn<bool>("trim");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("comments");
        QTest::addColumn<bool>("lineBreaks");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("none: only the line ends change")
            << false << false << false << false
            << QByteArray("  a  \r\n\r\n \t \r\n<!--c-->b\r\n  c\r\n");
        QTest::newRow("trim") << true << false << false << false
                              << QByteArray("a\r\n\r\n\r\n<!--c-->b\r\nc\r\n");
        // "Empty" drops the line of blanks as well as the truly empty line.
        QTest::newRow("empty lines")
            << false << true << false << false << QByteArray("  a  \r\n<!--c-->b\r\n  c\r\n");
        QTest::newRow("comments") << false << false << true << false
                                  << QByteArray("  a  \r\n\r\n \t \r\nb\r\n  c\r\n");
        // Line breaks joins the lines with nothing between: "  a  " + "" + " \t " + "<!--c-->b" +
        // "  c", then one final CRLF.
        QTest::newRow("line breaks")
            << false << false << false << true << QByteArray("  a   \t <!--c-->b  c\r\n");
        // Trim, empty and comments checked with line breaks unchecked is the state the form starts
        // in, as theFirstFileIsTheOneAtStart confirms.
        QTest::newRow("the ticks at start")
            << true << true << true << false << QByteArray("a\r\nb\r\nc\r\n");
        QTest::newRow("all four") << true << true << true << true << QByteArray("abc\r\n");
    }
    void eachCheckBoxHasItsEffect() {
        QFETCH(bool, trim);
        QFETCH(bool, empty);
        QFETCH(bool, comments);
        QFETCH(bool, lineBreaks);
        QFETCH(QByteArray, written);
        TempFolder folder;
        folder.write("a.htm", page);
        folder.write("b.htm", page);
        const auto form = startedForm(folder.path());
        form->CBox_Probels->setChecked(trim);
        form->CBox_Empty->setChecked(empty);
        form->CBox_Comments->setChecked(comments);
        form->CBox_Return->setChecked(lineBreaks);
        // Row 1 must be b.htm for the comparison below to hold. a.htm keeping its bytes shows that
        // only the selected file is written.
        form->FLBox->setCurrentRow(1);
        QTest::mouseClick(form->TBut_One, Qt::LeftButton);
        QCOMPARE(QByteArray::fromStdString(readBytes(folder.file("b.htm"))), written);
        QCOMPARE(readBytes(folder.file("a.htm")), page);
    }

    void theFirstFileIsTheOneAtStart() {
        TempFolder folder;
        folder.write("a.htm", page);
        const auto form = startedForm(folder.path());
        // No check box is touched and nothing is selected by hand, so the result shows the
        // starting check states and that the first listed file is selected at start.
        QTest::mouseClick(form->TBut_One, Qt::LeftButton);
        QCOMPARE(readBytes(folder.file("a.htm")), std::string("a\r\nb\r\nc\r\n"));
    }

    void nothingSelectedShowsTheMessageBox() {
        TempFolder folder;
        folder.write("a.htm", page);
        const auto form = startedForm(folder.path());
        form->FLBox->clearSelection();
        SeenBox box;
        // Made before the click so it is already waiting when the modal box opens.
        const NextMessageBoxCloser boxCloser(&box);
        QTest::mouseClick(form->TBut_One, Qt::LeftButton);
        QVERIFY(box.seen);
        QCOMPARE(box.title, QStringLiteral("Brisklet  ver 1.0"));
        QCOMPARE(box.text, QStringLiteral("Выбери файл для оптимизации !"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttonCount, 1);
        QCOMPARE(box.buttonText, QStringLiteral("OK"));
        // With no selection, nothing is written.
        QCOMPARE(readBytes(folder.file("a.htm")), page);
    }

    // The mouse was on the button when the box opened and has left it by the time the box
    // closes: the button is drawn flat again.
    void theButtonThatOpenedTheBoxIsNoLongerRaised() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        // The cursor is placed on the button and the attribute set by hand, so the button counts
        // as under the mouse without an enter event.
        QCursor::setPos(form->TBut_One->mapToGlobal(QPoint(5, 5)));
        form->TBut_One->setAttribute(Qt::WA_UnderMouse, true);
        SeenBox box;
        // Runs while the box is open and moves the cursor far off the form. The button therefore
        // leaves its under-mouse state only if that state is checked again after the box closes.
        const NextMessageBoxCloser boxCloser(&box, [] { QCursor::setPos(QPoint(2000, 2000)); });
        form->TBut_One->click();
        QVERIFY(box.seen);
        QVERIFY(!form->TBut_One->underMouse());
    }

    void aFileRemovedSinceItsSelectionShowsTheMessageBox() {
        TempFolder folder;
        folder.write("a.htm", page);
        const auto form = startedForm(folder.path());
        // The list still names a.htm, but the file is gone by the time of the click. This gets the
        // same notice as having no selection.
        std::remove(folder.file("a.htm").c_str());
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        QTest::mouseClick(form->TBut_One, Qt::LeftButton);
        QCOMPARE(box.text, QStringLiteral("Выбери файл для оптимизации !"));
    }

    void inABatchNothingSelectedShowsNothing() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        // Tag 1 marks a batch run. The empty folder leaves nothing selected, yet no box may
        // appear.
        form->Tag = 1;
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        QTest::mouseClick(form->TBut_One, Qt::LeftButton);
        QVERIFY(!box.seen);
    }

    // A page that the pass would leave as it is is not written, but it is refused all the
    // same when it could not be.
    void aReadOnlyFileGivesTheErrorReport_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("to be optimized") << QByteArray::fromStdString(page);
        QTest::newRow("optimized already") << QByteArray("a\r\nb\r\nc\r\n");
    }
    void aReadOnlyFileGivesTheErrorReport() {
        QFETCH(QByteArray, content);
        TempFolder folder;
        const std::string path = folder.write("a.htm", content.toStdString());
        ::chmod(path.c_str(), 0444);
        const auto form = startedForm(folder.path());
        // Read before the click, since the expected report names the selected file as the form
        // gives it.
        const std::string selected = form->SelectedFile();
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        QTest::mouseClick(form->TBut_One, Qt::LeftButton);
        QVERIFY(box.seen);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Brisklet  ver 1.0"));
        QCOMPARE(box.text, QString::fromStdString("Cannot create file " + selected + "."));
        // The refused file keeps its bytes in both rows.
        QCOMPARE(readBytes(path), content.toStdString());
        // The window goes on working.
        ::chmod(path.c_str(), 0644);
        // Once write permission is back, the same click succeeds and both rows end as the
        // optimized page.
        QTest::mouseClick(form->TBut_One, Qt::LeftButton);
        QCOMPARE(readBytes(path), std::string("a\r\nb\r\nc\r\n"));
    }

    // A page that is another user's link to a file of someone else is refused, and the file
    // it leads to stays as it is.
    void aLinkOfAnotherOwnerIsRefused() {
        // Giving a link another owner id with lchown needs root, so other runs skip this case.
        if (::geteuid() != 0)
            QSKIP("needs root to give a link to another owner");
        TempFolder folder;
        const std::string target = folder.write("target.txt", page);
        const std::string link = folder.file("a.htm");
        QVERIFY(::symlink(target.c_str(), link.c_str()) == 0);
        // Only the link gets the other owner id; the file it points to keeps its owner.
        QVERIFY(::lchown(link.c_str(), 65534, 65534) == 0);
        const auto form = startedForm(folder.path());
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        QTest::mouseClick(form->TBut_One, Qt::LeftButton);
        QVERIFY(box.seen);
        QCOMPARE(box.text,
                 QString::fromStdString("Cannot create file " + form->SelectedFile() + "."));
        // The page behind the link is left unchanged.
        QCOMPARE(readBytes(target), page);
    }
};

// Creates the application and runs every private slot: initTestCase first, and each _data table
// before its test.
QTEST_MAIN(TestOneClick)
#include "test_one_click.moc"
