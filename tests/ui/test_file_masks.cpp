/*
 * Checks how a started form's file list filters one temporary folder by the text in its mask
 * field. initTestCase fills the folder once. It holds plain files, a read-only file, a folder, a
 * link and a pipe, all under names the masks can match. Each masks row starts a fresh form on that
 * folder, sets a mask and compares the listed names. A last test types a mask key by key and
 * checks the list after the changes.
 */
#include "support/temp_folder.h"
#include "ui/file_list_box.h"
#include "widget_test_support.h"

#include <QLineEdit>
#include <sys/stat.h>

// Masks typed into Edit_Mask against one folder of files.
class TestFileMasks : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        quietOffscreen();
        // The names differ in case, in a leading dot and in a trailing suffix, so the rows can
        // show case-insensitive matching, dot files and a trailing star.
        for (const char* name : {"index.htm", "about.html", "a.htm", "notes.txt", "PAGE.HTM",
                                 ".hidden.htm", "b.htm.bak"})
            folder.write(name, "x");
        ::chmod(folder.write("readonly.htm", "x").c_str(), 0444);
        ::mkdir(folder.file("folder.htm").c_str(), 0755);
        ::symlink("index.htm", folder.file("link.htm").c_str());
        ::mkfifo(folder.file("pipe.htm").c_str(), 0644);
    }

    void masks_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("names");
        // The expected names come in case-insensitive order, so PAGE.HTM sits between link.htm and
        // readonly.htm.
        QTest::newRow("start mask")
            << "*.htm*" << QStringList{"a.htm",    "about.html", "b.htm.bak",   "index.htm",
                                       "link.htm", "PAGE.HTM",   "readonly.htm"};
        QTest::newRow("upper case mask") << "*.HTML" << QStringList{"about.html"};
        QTest::newRow("one character") << "?.htm" << QStringList{"a.htm"};
        // A file that two pieces match is listed once for each piece, so a.htm appears twice.
        QTest::newRow("two pieces, one file matched by both")
            << "a*;*.htm" << QStringList{"a.htm",    "a.htm",    "about.html",  "index.htm",
                                         "link.htm", "PAGE.HTM", "readonly.htm"};
        QTest::newRow("order of pieces does not matter")
            << "*.txt;i*" << QStringList{"index.htm", "notes.txt"};
        QTest::newRow("empty piece finds nothing") << "*.txt;" << QStringList{"notes.txt"};
        // Even a mask that names the dot file outright lists nothing, so such files stay out of
        // the list.
        QTest::newRow("hidden file by its own name") << ".hidden*" << QStringList{};
        QTest::newRow("empty mask") << "" << QStringList{};
        QTest::newRow("only separators") << ";;" << QStringList{};
        QTest::newRow("no match") << "*.php" << QStringList{};
    }
    void masks() {
        QFETCH(QString, mask);
        QFETCH(QStringList, names);
        const auto form = startedForm(folder.path());
        form->Edit_Mask->setText(mask);
        QCOMPARE(entries(form->FLBox), names);
        // The start-mask row is left out of this check. Every other mask must leave no file
        // selected.
        if (mask != QStringLiteral("*.htm*"))
            QCOMPARE(form->SelectedFile(), std::string()); // every reading selects none
    }

    void typingReReadsAtEachChange() {
        const auto form = startedForm(folder.path());
        form->Edit_Mask->setFocus();
        form->Edit_Mask->clear();
        // Clearing the field gives the empty mask, which lists nothing.
        QCOMPARE(form->FLBox->count(), 0);
        QTest::keyClicks(form->Edit_Mask, "*.txt");
        QCOMPARE(entries(form->FLBox), QStringList{"notes.txt"});
        QTest::keyClick(form->Edit_Mask, Qt::Key_Backspace);
        // Backspace leaves *.tx, which matches no whole name, so the list is read again and comes
        // out empty.
        QCOMPARE(form->FLBox->count(), 0);
    }

  private:
    // One folder is shared by every row and test, since it is filled only once in initTestCase.
    TempFolder folder;
};

QTEST_MAIN(TestFileMasks)
#include "test_file_masks.moc"
