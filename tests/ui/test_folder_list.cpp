/*
 * Drives the form's folder list, file list, path field and count label through opening folders. It
 * tests double clicks, Enter keys and drive choices against a fresh temporary folder for each
 * test. init builds the folder tree and a started form and records the form's own spelling of that
 * folder as root. Every later comparison uses root. The failure tests take a Shown snapshot first
 * and require an identical one after the error box, so a failed open must change nothing on
 * screen.
 */
#include "support/temp_folder.h"
#include "support/throwaway_user.h"
#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/file_list_box.h"
#include "widget_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lists and fields a failed change of folder must leave alone.
struct Shown {
    std::string folder;
    QStringList folderLines;
    QStringList files;
    QString path;
    QString count;
    // The defaulted equality compares all five fields, so QCOMPARE can take whole snapshots.
    bool operator==(const Shown&) const = default;
};

Shown shown(const TForm1& form) {
    return {form.folderList().folder(), entries(form.DLBox), entries(form.FLBox),
            form.Edit_Path->text(), form.Lab_Count->text()};
}

// If no line has the text, a null point comes back and the click lands at the viewport's top-left
// corner.
QPoint centreOf(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? QPoint() : list->visualItemRect(found.front()).center();
}

} // namespace

class TestFolderList : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quietOffscreen(); }

    void init() {
        folder = std::make_unique<TempFolder>();
        // The .git folder is created so that tests can show a dot folder is not among the
        // subfolder lines.
        for (const char* sub : {"site", "Beta", "alpha", ".git"})
            ::mkdir(folder->file(sub).c_str(), 0755);
        folder->write("top.htm", "x");
        folder->write("site/index.htm", "x");
        folder->write("site/about.htm", "x");
        form = startedForm(folder->path());
        // root is read back from the form rather than taken from the temporary path, so
        // comparisons match the form's spelling.
        root = form->folderList().folder();
    }
    void cleanup() {
        // The form goes before the folder, so it is gone before its folder is removed.
        form.reset();
        folder.reset();
    }

    void linesShowTheChainThenTheSubfolders() {
        const QStringList lines = entries(form->DLBox);
        QCOMPARE(lines.front(), QStringLiteral("/"));
        // The chain ends with root's last name, for example "x1" for /tmp/x1, and then come the
        // subfolders in case-insensitive order. The .git folder is not among them.
        QCOMPARE(lines.mid(lines.size() - 4),
                 QStringList({QString::fromStdString(root.substr(root.rfind('/') + 1)), "alpha",
                              "Beta", "site"}));
        // The highlighted line is the open folder's own line, four from the end.
        QCOMPARE(form->DLBox->currentItem()->text(), lines[lines.size() - 4]);
    }

    void aDoubleClickOpensTheSubfolder() {
        const QPoint site = centreOf(form->DLBox, "site");
        // The single click first makes site the current line, and then the double click opens it.
        QTest::mouseClick(form->DLBox->viewport(), Qt::LeftButton, {}, site);
        QTest::mouseDClick(form->DLBox->viewport(), Qt::LeftButton, {}, site);
        QCOMPARE(form->folderList().folder(), root + "/site");
        QCOMPARE(entries(form->FLBox), QStringList({"about.htm", "index.htm"}));
        QCOMPARE(form->Edit_Path->text(), QString::fromStdString(root + "/site"));
        QCOMPARE(form->Lab_Count->text(), QStringLiteral("Всего 2 файлов"));
        // Opening a folder leaves no file selected.
        QCOMPARE(form->SelectedFile(), std::string());
        QCOMPARE(form->DLBox->currentItem()->text(), QStringLiteral("site"));
    }

    void enterOpensTheHighlightedLine() {
        form->DLBox->setFocus();
        form->DLBox->setCurrentItem(form->DLBox->findItems("alpha", Qt::MatchExactly).front());
        QTest::keyClick(form->DLBox, Qt::Key_Return);
        QCOMPARE(form->folderList().folder(), root + "/alpha");
        // Up the chain again: the line of the former current folder's parent.
        form->DLBox->setCurrentRow(form->DLBox->count() - 2);
        // The keypad Enter key opens a line just as Return does.
        QTest::keyClick(form->DLBox, Qt::Key_Enter);
        QCOMPARE(form->folderList().folder(), root);
        // Row 0 is always the filesystem root, "/".
        form->DLBox->setCurrentRow(0);
        QTest::keyClick(form->DLBox, Qt::Key_Return);
        QCOMPARE(form->folderList().folder(), std::string("/"));
        QCOMPARE(form->Edit_Path->text(), QStringLiteral("/"));
    }

    void aSingleClickOrArrowOpensNothing() {
        const Shown before = shown(*form);
        QTest::mouseClick(form->DLBox->viewport(), Qt::LeftButton, {},
                          centreOf(form->DLBox, "site"));
        form->DLBox->setFocus();
        QTest::keyClick(form->DLBox, Qt::Key_Up);
        QTest::keyClick(form->DLBox, Qt::Key_Down);
        // Only a double click or Enter opens a line, so moving the highlight leaves the snapshot
        // as it was.
        QCOMPARE(shown(*form), before);
    }

    void theCurrentFoldersLineChangesNothing() {
        // A file is selected first. Since a re-read leaves no file selected, a kept selection
        // shows the list was not read again.
        form->FLBox->setCurrentRow(0);
        const QPoint current = form->DLBox->visualItemRect(form->DLBox->currentItem()).center();
        QTest::mouseClick(form->DLBox->viewport(), Qt::LeftButton, {}, current);
        QTest::mouseDClick(form->DLBox->viewport(), Qt::LeftButton, {}, current);
        QCOMPARE(form->folderList().folder(), root);
        QCOMPARE(form->SelectedFile(), root + "/top.htm"); // not read again
    }

    void aFolderRemovedBeforeItIsOpenedLeavesEverything() {
        form->FLBox->setCurrentRow(0);
        const Shown before = shown(*form);
        // alpha still shows in the list but no longer exists when Enter reaches it.
        QVERIFY(::rmdir(folder->file("alpha").c_str()) == 0);
        form->DLBox->setFocus();
        form->DLBox->setCurrentItem(form->DLBox->findItems("alpha", Qt::MatchExactly).front());
        SeenBox box;
        // The closer is set up before the key press, because the box appears while that press is
        // handled.
        const NextMessageBoxCloser boxCloser(&box);
        QTest::keyClick(form->DLBox, Qt::Key_Return);
        QVERIFY(box.seen);
        QCOMPARE(box.text, QStringLiteral("Invalid filename."));
        QCOMPARE(box.title, QStringLiteral("Brisklet  ver 1.0"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(shown(*form), before);
        // The selection made before the failed open survives it.
        QCOMPARE(form->SelectedFile(), root + "/top.htm");
    }

    // A folder link of another owner is listed, as every link to a folder is, and refused
    // when it is opened.
    void aFolderLinkOfAnotherOwnerIsAnInvalidName() {
        // Giving the link other owner ids needs root, so the test is skipped otherwise.
        if (::geteuid() != 0)
            QSKIP("needs root to give a link to another owner");
        QVERIFY(::symlink(folder->file("site").c_str(), folder->file("theirs").c_str()) == 0);
        QVERIFY(::lchown(folder->file("theirs").c_str(), 65534, 65534) == 0);
        // Reopening root reads the folder again, so the new link appears among the lines.
        form->openFolder(root);
        form->FLBox->setCurrentRow(0);
        const Shown before = shown(*form);
        form->DLBox->setFocus();
        form->DLBox->setCurrentItem(form->DLBox->findItems("theirs", Qt::MatchExactly).front());
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        QTest::keyClick(form->DLBox, Qt::Key_Return);
        QVERIFY(box.seen);
        QCOMPARE(box.text, QStringLiteral("Invalid filename."));
        QCOMPARE(shown(*form), before);
    }

    void aFolderThatCannotBeReadLeavesEverything() {
        // Root reads every folder: as root, the window opens it as a plain user.
        const PlainUser user;
        user.owns({folder->path(), folder->file("Beta")});
        ::chmod(folder->file("Beta").c_str(), 0300);
        const Shown before = shown(*form);
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        form->DLBox->setCurrentItem(form->DLBox->findItems("Beta", Qt::MatchExactly).front());
        form->DLBox->setFocus();
        {
            // Only the key press runs as the plain user, and acting ends with the block.
            const auto acting = user.actAs();
            QTest::keyClick(form->DLBox, Qt::Key_Return);
        }
        // An unreadable folder gets a different message than one that no longer exists.
        QCOMPARE(box.text, QStringLiteral("File access denied."));
        QCOMPARE(shown(*form), before);
    }

    void aDriveReopensTheLastFolderOpenedOnIt() {
        // Two folders stand in for two drives.
        TempFolder other;
        ::mkdir(other.file("deep").c_str(), 0755);
        // The path is made canonical so it matches the form's spelling, as root does.
        const std::string otherRoot = enterFolderPath(other.path());
        // Each entry gives a drive's root folder, its shown label and its kind.
        form = startedForm(root, {{root, root + " [one]", DriveKind::Fixed},
                                  {otherRoot, otherRoot + " [two]", DriveKind::Removable}});
        form->openFolder(root + "/site");
        QCOMPARE(form->DCBox->currentIndex(), 0);
        // On its first choice, the second drive opens its root.
        form->chooseDrive(1);
        QCOMPARE(form->folderList().folder(), otherRoot);
        QCOMPARE(form->DCBox->currentText(), QString::fromStdString(otherRoot + " [two]"));
        form->openFolder(otherRoot + "/deep");
        // Choosing a drive again opens the last folder opened on it, not its root.
        form->chooseDrive(0);
        QCOMPARE(form->folderList().folder(), root + "/site");
        form->chooseDrive(1);
        QCOMPARE(form->folderList().folder(), otherRoot + "/deep");
    }

    void aDriveThatFailsStaysShown() {
        const std::string gone = root + "/alpha";
        form = startedForm(root, {{root, root + " [one]", DriveKind::Fixed},
                                  {gone, gone + " []", DriveKind::CdRom}});
        QCOMPARE(form->DCBox->currentIndex(), 0);
        ::rmdir(gone.c_str());
        const Shown before = shown(*form);
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        // Emitting activated directly bypasses any selection logic in the combo box and reaches
        // the form as a user choice would.
        emit form->DCBox->activated(1); // as the user's choice arrives
        QCOMPARE(box.text, QStringLiteral("Invalid filename."));
        QCOMPARE(shown(*form), before);
        // The combo box keeps showing the failed drive, while the lists still show the folder
        // before.
        QCOMPARE(form->DCBox->currentIndex(), 1);
    }

  private:
    static std::string enterFolderPath(const std::string& path) {
        // canonicalPath resolves links and relative parts and yields an empty string for a path
        // that does not exist.
        return QDir(QString::fromStdString(path)).canonicalPath().toStdString();
    }

    // Both are held by pointer so that init and cleanup can rebuild them for each test and fix
    // their order of destruction.
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<TForm1> form;
    std::string root;
};

QTEST_MAIN(TestFolderList)
#include "test_folder_list.moc"
