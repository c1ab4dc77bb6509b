#include "support/folder_watch.h"
#include "support/temp_folder.h"
#include "ui/file_list_box.h"
#include "widget_test_support.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <vector>

namespace {

// One pass leaves a blank where the comment was; a second pass trims it away, so the bytes
// tell how many passes a file got.
const std::string page = "  a <!-- x -->\r\n\r\n";
const std::string onePass = "a \r\n";
const std::string twoPasses = "a\r\n";

// Records every switch of a part of the window between enabled and disabled, with the batch
// flag and the busy cursor at that moment.
class EnabledWatcher : public QObject {
  public:
    struct Change {
        bool enabled;
        int tag;
        bool busy;
    };

    EnabledWatcher(TForm1* form) : form_(form) {
        for (QWidget* part : parts())
            part->installEventFilter(this);
    }
    std::vector<QWidget*> parts() const {
        return {form_->GBox_Path, form_->GBox_Opt, form_->ToolBar1};
    }
    std::vector<Change> changes;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            changes.push_back({static_cast<QWidget*>(watched)->isEnabled(), form_->Tag,
                               QApplication::overrideCursor() != nullptr});
        return false;
    }

  private:
    TForm1* form_;
};

bool allEnabled(const TForm1& form) {
    return form.GBox_Path->isEnabled() && form.GBox_Opt->isEnabled() && form.ToolBar1->isEnabled();
}

} // namespace

class TestBatchRun : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quietOffscreen(); }

    void anEmptyFolderGivesTheMessageAndDisablesNothing() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        EnabledWatcher watcher(form.get());
        SeenBox box;
        int tagWhileShown = -1;
        const NextMessageBoxCloser boxCloser(&box, [&] { tagWhileShown = form->Tag; });
        QTest::mouseClick(form->TBut_All, Qt::LeftButton);
        QVERIFY(box.seen);
        QCOMPARE(box.text, QStringLiteral("Папка не содержит файлов !"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.title, QStringLiteral("Brisklet  ver 1.0"));
        QCOMPARE(tagWhileShown, 0);
        QVERIFY(watcher.changes.empty());
        QCOMPARE(form->Tag, 0);
    }

    void oneFileGetsOnePassAndTheListIsReadAgain() {
        TempFolder folder;
        folder.write("a.htm", page);
        const auto form = startedForm(folder.path());
        EnabledWatcher watcher(form.get());
        const QString countBefore = form->Lab_Count->text();
        QTest::mouseClick(form->TBut_All, Qt::LeftButton);
        QCOMPARE(readBytes(folder.file("a.htm")), onePass);
        QCOMPARE(form->SelectedFile(), std::string());
        QCOMPARE(form->FLBox->selectionModel()->selectedIndexes().size(), 0);
        QCOMPARE(form->Lab_Count->text(), countBefore);
        QCOMPARE(form->Tag, 0);
        QVERIFY(allEnabled(*form));
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // Each part went off once, with the flag up and the busy cursor shown, and on again.
        QCOMPARE(watcher.changes.size(), std::size_t(6));
        for (std::size_t i = 0; i < 3; ++i) {
            QVERIFY(!watcher.changes[i].enabled);
            QCOMPARE(watcher.changes[i].tag, 1);
            QVERIFY(watcher.changes[i].busy);
            QVERIFY(watcher.changes[i + 3].enabled);
        }
    }

    // A run killed in the middle of a save left its temporary file beside the page; the next
    // "optimize all" in that folder removes it, and nothing else of the folder's hidden files.
    void theRunCleansUpAfterAKilledOne() {
        TempFolder folder;
        folder.write("a.htm", page);
        folder.write(".brisklet-abcdefghij.tmp", "half a page");
        const std::string notOurs = folder.write(".brisklet-notes", "the user's");
        const auto form = startedForm(folder.path());
        QTest::mouseClick(form->TBut_All, Qt::LeftButton);
        QCOMPARE(readBytes(folder.file("a.htm")), onePass);
        QCOMPARE(hiddenFolderNames(folder.path()), std::set<std::string>{".brisklet-notes"});
        QCOMPARE(readBytes(notOurs), std::string("the user's"));
    }

    // The run walks the selection down to the last entry; the list read anew afterwards shows
    // its first entries again.
    void theListReadAgainShowsItsTop() {
        TempFolder folder;
        for (int i = 0; i < 60; ++i)
            folder.write("page" + std::to_string(100 + i) + ".htm", page);
        const auto form = startedForm(folder.path());
        QScrollBar* scroll = form->FLBox->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        QTest::mouseClick(form->TBut_All, Qt::LeftButton);
        QCOMPARE(readBytes(folder.file("page159.htm")), onePass);
        QCOMPARE(scroll->value(), 0);
        QCOMPARE(form->FLBox->indexAt(QPoint(2, 2)).row(), 0);
    }

    // The pages of a run wait in one group: every new content is written before the first
    // takes its page's place, so the group is flushed once instead of once a page.
    void thePagesOfARunTakeTheirPlacesTogether() {
        TempFolder folder;
        for (const char* name : {"a.htm", "b.htm", "c.htm"})
            folder.write(name, page);
        const auto form = startedForm(folder.path());
        FolderWatch watch;
        watch.add(folder.path(), IN_CREATE | IN_MOVED_TO);
        QTest::mouseClick(form->TBut_All, Qt::LeftButton);
        QCOMPARE(readBytes(folder.file("c.htm")), onePass);
        std::vector<std::uint32_t> order;
        for (const FolderWatch::Event& event : watch.take())
            order.push_back(event.mask & (IN_CREATE | IN_MOVED_TO));
        const std::vector<std::uint32_t> together = {IN_CREATE,   IN_CREATE,   IN_CREATE,
                                                     IN_MOVED_TO, IN_MOVED_TO, IN_MOVED_TO};
        QCOMPARE(order, together);
    }

    void aFileDeletedAfterTheListingIsPassedOverSilently() {
        TempFolder folder;
        for (const char* name : {"a.htm", "b.htm", "c.htm"})
            folder.write(name, page);
        const auto form = startedForm(folder.path());
        std::remove(folder.file("b.htm").c_str());
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        QTest::mouseClick(form->TBut_All, Qt::LeftButton);
        QVERIFY(!box.seen);
        QCOMPARE(readBytes(folder.file("a.htm")), onePass);
        QCOMPARE(readBytes(folder.file("c.htm")), onePass);
        QCOMPARE(entries(form->FLBox), (QStringList{"a.htm", "c.htm"}));
    }

    void aReadOnlyFileEndsTheRunAfterTheClosingSteps() {
        TempFolder folder;
        for (const char* name : {"a.htm", "b.htm", "c.htm"})
            folder.write(name, page);
        ::chmod(folder.file("b.htm").c_str(), 0444);
        const auto form = startedForm(folder.path());
        SeenBox box;
        bool enabledWhileShown = false;
        int tagWhileShown = -1;
        int selectedWhileShown = -1;
        bool busyWhileShown = true;
        const NextMessageBoxCloser boxCloser(&box, [&] {
            enabledWhileShown = allEnabled(*form);
            tagWhileShown = form->Tag;
            selectedWhileShown =
                static_cast<int>(form->FLBox->selectionModel()->selectedIndexes().size());
            busyWhileShown = QApplication::overrideCursor() != nullptr;
        });
        QTest::mouseClick(form->TBut_All, Qt::LeftButton);
        QVERIFY(box.seen);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.text,
                 QString::fromStdString("Cannot create file " + folder.file("b.htm") + "."));
        QVERIFY(enabledWhileShown);
        QCOMPARE(tagWhileShown, 0);
        QCOMPARE(selectedWhileShown, 0);
        QVERIFY(!busyWhileShown);
        QCOMPARE(readBytes(folder.file("a.htm")), onePass);
        QCOMPARE(readBytes(folder.file("b.htm")), page);
        QCOMPARE(readBytes(folder.file("c.htm")), page);
        // The window is usable again: a second run after the mark is gone finishes the list.
        ::chmod(folder.file("b.htm").c_str(), 0644);
        QTest::mouseClick(form->TBut_All, Qt::LeftButton);
        QCOMPARE(readBytes(folder.file("a.htm")), twoPasses);
        QCOMPARE(readBytes(folder.file("c.htm")), onePass);
    }

    void aFileListedTwiceGetsTwoPasses() {
        TempFolder folder;
        folder.write("a.htm", page);
        const auto form = startedForm(folder.path());
        form->Edit_Mask->setText(QStringLiteral("a*;*.htm"));
        QCOMPARE(form->FLBox->count(), 2);
        QTest::mouseClick(form->TBut_All, Qt::LeftButton);
        QCOMPARE(readBytes(folder.file("a.htm")), twoPasses);
    }

    void theOneFileCommandAfterARunAsksForAFile() {
        TempFolder folder;
        folder.write("a.htm", page);
        const auto form = startedForm(folder.path());
        QTest::mouseClick(form->TBut_All, Qt::LeftButton);
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        QTest::mouseClick(form->TBut_One, Qt::LeftButton);
        QCOMPARE(box.text, QStringLiteral("Выбери файл для оптимизации !"));
        QCOMPARE(readBytes(folder.file("a.htm")), onePass);
    }

    void eachPassReadsTheCheckBoxes() {
        TempFolder folder;
        folder.write("a.htm", "  x  \r\n");
        folder.write("b.htm", "  y  \r\n");
        const auto form = startedForm(folder.path());
        form->CBox_Probels->setChecked(false);
        form->CBox_Return->setChecked(true);
        QTest::mouseClick(form->TBut_All, Qt::LeftButton);
        QCOMPARE(readBytes(folder.file("a.htm")), std::string("  x  \r\n"));
        QCOMPARE(readBytes(folder.file("b.htm")), std::string("  y  \r\n"));
    }

    // The batch saves into the folder it listed, held open since: renamed and replaced by a
    // link to another folder meanwhile, it still takes its pages, and the other folder's stay.
    void theBatchStaysInTheFolderItListed() {
        TempFolder top;
        ::mkdir(top.file("site").c_str(), 0755);
        ::mkdir(top.file("elsewhere").c_str(), 0755);
        const std::string listed = top.write("site/index.htm", page);
        const std::string other = top.write("elsewhere/index.htm", page);
        const auto form = startedForm(top.file("site"));
        QCOMPARE(form->FLBox->count(), 1);
        QVERIFY(::rename(top.file("site").c_str(), top.file("site.real").c_str()) == 0);
        QVERIFY(::symlink(top.file("elsewhere").c_str(), top.file("site").c_str()) == 0);

        QTest::mouseClick(form->TBut_All, Qt::LeftButton);

        QCOMPARE(readBytes(top.file("site.real/index.htm")), onePass);
        QCOMPARE(readBytes(other), page);
    }
};

QTEST_MAIN(TestBatchRun)
#include "test_batch_run.moc"
