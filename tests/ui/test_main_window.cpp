/*
 * Checks the main window as startedForm builds it over a TempFolder of written files: its size,
 * colours and control places, captions, hints and accessible names, tab order, key preview, mask
 * field, and how the file list and count follow the folder and mask. Each slot makes its own
 * folder and window, and the dark-theme slot puts the application palette back once its windows
 * are made. The viewer and help windows are built directly to check their colours and button
 * names. Group-box frames and button pictures are checked by grabbing the drawn widget and reading
 * its pixels.
 */
#include "support/temp_folder.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/file_list_box.h"
#include "ui/key_preview.h"
#include "ui/textview/text_view.h"
#include "widget_test_support.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <sys/stat.h>

namespace {

// Whether the widget, drawn as the window shows it, has anything on it but the colour of its
// corner: a picture whose file is missing or cannot be read leaves it blank.
bool drawsAPicture(QWidget& widget) {
    // Compares every pixel with the top-left one; any other colour means something was painted.
    const QImage drawn = widget.grab().toImage();
    const QRgb background = drawn.pixel(0, 0);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != background)
                return true;
    return false;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quietOffscreen(); }

    // Under a dark desktop theme every window keeps its light colours, so that the navy text
    // stays readable on its lists, fields and check boxes.
    void aDarkDesktopThemeLeavesTheColoursAlone() {
        const QPalette desktop = QApplication::palette();
        // QPalette is built from a button and a window colour, then base, text and highlight are
        // set dark. A window that took this palette would fail the lightness checks below.
        QPalette dark(QColor(0xDD, 0xDD, 0xDD), QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
        dark.setColor(QPalette::Highlight, QColor(0x80, 0x40, 0x00));
        // The palette is dark only while the three windows are made, and it is put back before the
        // checks so later slots start from the desktop one.
        QApplication::setPalette(dark);
        TempFolder folder;
        folder.write("a.htm", "x");
        const auto form = startedForm(folder.path());
        TForm3 viewer;
        TForm2 help;
        QApplication::setPalette(desktop);
        for (QWidget* list :
             {static_cast<QWidget*>(form->FLBox), static_cast<QWidget*>(form->DLBox),
              static_cast<QWidget*>(viewer.REdit)}) {
            // Lightness runs from 0 to 255: a base over 200 with text under 100 means dark text on
            // a light field.
            QVERIFY(list->palette().color(QPalette::Base).lightness() > 200);
            QVERIFY(list->palette().color(QPalette::Text).lightness() < 100);
        }
        // Exact colours are required for the selection, the check box text and its base, not just
        // light or dark ones.
        QCOMPARE(form->FLBox->palette().color(QPalette::Highlight), QColor(0x00, 0x78, 0xD7));
        QCOMPARE(form->CBox_Empty->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(form->CBox_Empty->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
        for (QWidget* window : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(&viewer),
                                static_cast<QWidget*>(&help)})
            QCOMPARE(window->palette().color(QPalette::Button), QColor(0xF0, 0xF0, 0xF0));
    }

    // What a screen reader says for each control: a button by its hint, every field and
    // list by a name of its own.
    void everyControlHasAnAccessibleName() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        QSet<QString> names;
        for (QToolButton* button : form->ToolBar1->findChildren<QToolButton*>()) {
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
                     button->toolTip());
        }
        for (QWidget* control :
             {static_cast<QWidget*>(form->Edit_Path), static_cast<QWidget*>(form->Edit_Mask),
              static_cast<QWidget*>(form->DCBox), static_cast<QWidget*>(form->DLBox),
              static_cast<QWidget*>(form->FLBox)}) {
            const QString name =
                QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
            names.insert(name);
        }
        // Five names in the set means no two of the five controls share a name.
        QCOMPARE(names.size(), 5);
        TForm3 viewer;
        // The viewer's buttons are checked through the accessibleName property rather than the
        // accessible interface.
        for (QToolButton* button : viewer.ToolBar1->findChildren<QToolButton*>())
            QCOMPARE(button->accessibleName(), button->toolTip());
    }

    void titleAndWindow() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        QCOMPARE(form->windowTitle(), QStringLiteral("Brisklet  ver 1.0"));
        QCOMPARE(form->size(), QSize(330, 373));
        // Size, minimum and maximum are equal, so the window cannot be resized; it offers no
        // maximize button but can be minimized.
        QCOMPARE(form->minimumSize(), QSize(330, 373));
        QCOMPARE(form->maximumSize(), QSize(330, 373));
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(form->font().pixelSize(), 11);
        QCOMPARE(form->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(form->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
        QCOMPARE(form->Edit_Mask->palette().color(QPalette::Base), QColor(224, 224, 224));
        QCOMPARE(form->Tag, 0);
        // Centred on the screen at its first showing, by its frame: offscreen gives every
        // window a frame of 2 pixels.
        QCOMPARE(form->frameGeometry().center(), form->screen()->availableGeometry().center());
    }

    void controlsAndTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        // Each row names a control, the object name of its parent widget and its geometry in that
        // parent's coordinates. Form1 is the main window's own object name.
        const auto row = [](const char* name, const char* parent, QRect geometry) {
            QTest::newRow(name) << QString(name) << QString(parent) << geometry;
        };
        row("GBox_Path", "Form1", {8, 8, 312, 220});
        row("DLBox", "GBox_Path", {16, 50, 136, 100});
        row("FLBox", "GBox_Path", {160, 24, 136, 127});
        row("Lab_Path", "GBox_Path", {16, 160, 50, 46});
        row("Edit_Path", "GBox_Path", {60, 160, 236, 22});
        row("Edit_Mask", "GBox_Path", {60, 186, 92, 22});
        row("Lab_Count", "GBox_Path", {160, 186, 136, 22});
        row("GBox_Opt", "Form1", {8, 232, 312, 104});
        row("CBox_Probels", "GBox_Opt", {16, 24, 280, 16});
        row("CBox_Empty", "GBox_Opt", {16, 40, 280, 16});
        row("CBox_Comments", "GBox_Opt", {16, 56, 280, 16});
        row("CBox_Return", "GBox_Opt", {16, 72, 280, 16});
        row("ToolBar1", "Form1", {16, 344, 296, 22});
        row("TBut_All", "ToolBar1", {0, 0, 40, 22});
        row("TBut_One", "ToolBar1", {48, 0, 40, 22});
        row("TBut_Brauz", "ToolBar1", {104, 0, 40, 22});
        row("TBut_Text", "ToolBar1", {152, 0, 40, 22});
        row("TBut_Help", "ToolBar1", {208, 0, 40, 22});
        row("TBut_Close", "ToolBar1", {256, 0, 40, 22});
    }
    void controlsAndTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        TempFolder folder;
        const auto form = startedForm(folder.path());
        const auto* control = form->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        // Checking the parent by name catches a control that sits in the wrong group even at the
        // right coordinates.
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->geometry(), geometry);
    }

    // A classic group box: the caption breaks the frame's top line, and the frame is an
    // etched line with square corners on the window's own face colour, inside and out.
    void aGroupBoxFramesOnTheFaceColourWithItsCaptionInAGap_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("GBox_Path") << "GBox_Path";
        QTest::newRow("GBox_Opt") << "GBox_Opt";
    }
    void aGroupBoxFramesOnTheFaceColourWithItsCaptionInAGap() {
        QFETCH(QString, name);
        TempFolder folder;
        const auto form = startedForm(folder.path());
        const auto* box = form->findChild<QGroupBox*>(name);
        const QImage window = form->grab().toImage();
        const QColor face(0xF0, 0xF0, 0xF0);
        const QColor shadow = form->palette().color(QPalette::Dark);
        const QColor highlight(0xFF, 0xFF, 0xFF);
        const int captionHeight = box->fontMetrics().height();
        // The frame's top line runs through the caption band at half the font height less one: for
        // a 14-pixel font, that is row 6 of the box.
        const int line = captionHeight / 2 - 1;
        // captionEnd is where the caption stops if it is drawn from x 8. The caption's blanks at
        // both ends leave pixels 9 and captionEnd - 1 under blanks, so those pixels must show the
        // face.
        const int captionEnd = 8 + box->fontMetrics().horizontalAdvance(box->title());
        const int right = box->width() - 1;
        const int bottom = box->height() - 1;
        struct Probe {
            const char* where;
            QPoint point;
            QColor expected;
        };
        // In the etched frame, each shadow pixel has a highlight one step right of it or below it,
        // and at the right and bottom edges the shadow sits one pixel in.
        const Probe probes[] = {
            {"top left corner", {0, line}, shadow},
            {"its highlight", {1, line + 1}, highlight},
            {"top line before the caption", {5, line}, shadow},
            {"gap under the caption's first blank", {9, line}, face},
            {"gap under the caption's last blank", {captionEnd - 1, line}, face},
            {"top line after the caption", {captionEnd + 1, line}, shadow},
            {"top right corner", {right - 1, line}, shadow},
            {"its highlight", {right, line + 1}, highlight},
            {"left line", {0, bottom / 2}, shadow},
            {"its highlight", {1, bottom / 2}, highlight},
            {"bottom line", {5, bottom - 1}, shadow},
            {"its highlight", {5, bottom}, highlight},
            {"bottom right corner", {right - 1, bottom - 1}, shadow},
            {"its highlight", {right, bottom}, highlight},
            {"above the line", {5, line - 1}, face},
            {"inside, below the line", {5, line + 3}, face},
            {"inside", {5, bottom / 2}, face},
        };
        for (const auto& [where, point, expected] : probes) {
            // Probe points are in the box's coordinates and are moved by its position into the
            // grabbed window.
            const QColor drawn = window.pixelColor(box->pos() + point);
            QVERIFY2(drawn == expected, qPrintable(QStringLiteral("%1 at %2,%3: %4, not %5")
                                                       .arg(where)
                                                       .arg(point.x())
                                                       .arg(point.y())
                                                       .arg(drawn.name(), expected.name())));
        }
        // The caption's letters stand in the gap, in the window's navy, and nothing is drawn
        // left of it.
        const auto inkIn = [&](int left, int width) {
            int ink = 0;
            for (int y = 0; y < captionHeight; ++y)
                for (int x = left; x < left + width; ++x) {
                    const QColor drawn = window.pixelColor(box->pos() + QPoint(x, y));
                    // Counts bluish pixels: navy text has blue 128 over red, while the face and
                    // the white highlight have equal red and blue.
                    ink += drawn.blue() - drawn.red() > 60 ? 1 : 0;
                }
            return ink;
        };
        // More than 20 ink pixels must fall in the caption and none in the 8 columns before it.
        QVERIFY(inkIn(8, captionEnd - 8) > 20);
        QCOMPARE(inkIn(0, 8), 0);
    }

    void theWindowHoldsOnlyItsThreeGroups() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        QStringList children;
        for (const QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            children << child->objectName();
        // QStringList comparison is ordered, so the three groups must also come in this order.
        QCOMPARE(children, QStringList({"GBox_Path", "GBox_Opt", "ToolBar1"}));
    }

    void captionsAndTicks() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        QCOMPARE(form->GBox_Path->title(), QStringLiteral("  Папка с файлами  "));
        QCOMPARE(form->GBox_Opt->title(), QStringLiteral("  Действия  "));
        QCOMPARE(form->Lab_Path->text(), QStringLiteral("Папка\n\nТип"));
        QCOMPARE(form->CBox_Probels->text(),
                 QStringLiteral("Убрать ведущие и ведомые пробелы строк"));
        QCOMPARE(form->CBox_Empty->text(), QStringLiteral("Убрать пустые строки"));
        QCOMPARE(form->CBox_Comments->text(), QStringLiteral("Убрать комментарии"));
        QCOMPARE(form->CBox_Return->text(), QStringLiteral("Убрать символы перевода строки"));
        // The first three options start ticked and the last one starts clear.
        QVERIFY(form->CBox_Probels->isChecked());
        QVERIFY(form->CBox_Empty->isChecked());
        QVERIFY(form->CBox_Comments->isChecked());
        QVERIFY(!form->CBox_Return->isChecked());
        // The path field cannot be typed in.
        QVERIFY(form->Edit_Path->isReadOnly());
        QCOMPARE(form->Edit_Mask->text(), QStringLiteral("*.htm*"));
    }

    void toolButtonsShowTheirHints() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        const std::pair<QToolButton*, QString> hints[] = {
            {form->TBut_All, QStringLiteral("Оптимизировать все файлы")},
            {form->TBut_One, QStringLiteral("Оптимизировать выбранный файл")},
            {form->TBut_Brauz, QStringLiteral("Просмотр в обозревателе")},
            {form->TBut_Text, QStringLiteral("Просмотр текста")},
            {form->TBut_Help, QStringLiteral("Помощь")},
            {form->TBut_Close, QStringLiteral("Закрыть")},
        };
        for (const auto& [button, hint] : hints) {
            QCOMPARE(button->toolTip(), hint);
            // autoRaise draws each button flat until the pointer is over it.
            QVERIFY(button->autoRaise());
            // Only a picture, and one that is drawn: no caption beside or below it.
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            QVERIFY2(drawsAPicture(*button), qPrintable(button->objectName()));
            // NoFocus keeps the buttons out of the tab order walked below.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
    }

    void tabWalksTheControlsInOrderAndRoundAgain() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        // The file list holds the focus when the window starts.
        QCOMPARE(QApplication::focusWidget(), form->FLBox);
        QStringList walked;
        // Ten presses over eight focusable controls wrap round to FLBox and on to Edit_Path; the
        // tool buttons never appear, as they take no focus.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked,
                 QStringList({"Edit_Path", "Edit_Mask", "DCBox", "DLBox", "CBox_Probels",
                              "CBox_Empty", "CBox_Comments", "CBox_Return", "FLBox", "Edit_Path"}));
    }

    void theWindowSeesTypedCharactersFirst() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        QString textWhenSeen;
        QString seen;
        // keyTyped carries the character a key press types; the slot also records the mask text at
        // that moment.
        connect(form->keyPreview, &KeyPreview::keyTyped, form.get(), [&](QChar key) {
            seen += key;
            textWhenSeen = form->Edit_Mask->text();
        });
        form->Edit_Mask->setFocus();
        form->Edit_Mask->clear();
        QTest::keyClick(form->Edit_Mask, Qt::Key_A);
        QCOMPARE(seen, QStringLiteral("a"));
        QCOMPARE(textWhenSeen, QString()); // before the field took it
        QCOMPARE(form->Edit_Mask->text(), QStringLiteral("a"));
        form->FLBox->setFocus();
        // Escape types the character 0x1b and is reported, while Down types no character and is
        // not, so only typed characters reach keyTyped.
        QTest::keyClick(form->FLBox, Qt::Key_Escape);
        QTest::keyClick(form->FLBox, Qt::Key_Down); // no character
        QCOMPARE(seen, QStringLiteral("a\x1b"));
    }

    void theMaskTakesAtMostEightCharacters() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        form->Edit_Mask->clear();
        // Eleven letters are typed and only the first eight are kept.
        QTest::keyClicks(form->Edit_Mask, "abcdefghijk");
        QCOMPARE(form->Edit_Mask->text(), QStringLiteral("abcdefgh"));
    }

    void theCountChangesOnlyWithTheFolder() {
        TempFolder folder;
        for (const char* name : {"1.htm", "2.htm", "3.htm", "4.htm", "5.htm", "a.txt", "b.txt"})
            folder.write(name, "x");
        ::mkdir(folder.file("sub").c_str(), 0755);
        const auto form = startedForm(folder.path());
        // The count is taken when a folder is opened, with the mask in force at that time.
        // Changing the mask refilters the list but leaves the count as it was.
        QCOMPARE(form->Lab_Count->text(), QStringLiteral("Всего 5 файлов"));
        form->Edit_Mask->setText(QStringLiteral("*.txt"));
        QCOMPARE(form->FLBox->count(), 2);
        QCOMPARE(form->Lab_Count->text(), QStringLiteral("Всего 5 файлов"));
        form->Edit_Mask->clear();
        QCOMPARE(form->FLBox->count(), 0);
        QCOMPARE(form->Lab_Count->text(), QStringLiteral("Всего 5 файлов"));
        form->Edit_Mask->setText(QStringLiteral("*.txt"));
        // Opening the empty subfolder and then the first folder again with *.txt as the mask
        // recounts: 0, then 2.
        form->openFolder(folder.file("sub"));
        QCOMPARE(form->Lab_Count->text(), QStringLiteral("Всего 0 файлов"));
        form->openFolder(folder.path());
        QCOMPARE(form->Lab_Count->text(), QStringLiteral("Всего 2 файлов"));
        // The expected path comes from folderList's folder rather than from TempFolder's path.
        QCOMPARE(form->Edit_Path->text(), QString::fromStdString(form->folderList().folder()));
    }

    void theFirstFileIsSelectedAtStart() {
        TempFolder folder;
        folder.write("b.htm", "x");
        folder.write("a.htm", "x");
        const auto form = startedForm(folder.path());
        // b.htm is written first, yet a.htm is selected: the first file is taken in the list's
        // order, not in the order the files were written.
        QCOMPARE(form->SelectedFile(), form->folderList().folder() + "/a.htm");
        QCOMPARE(form->Edit_Path->text(), QString::fromStdString(form->folderList().folder()));
        QVERIFY(!form->Edit_Path->text().endsWith('/'));
    }

    void selectedFileBelowTheRootAndEmptyAfterARereading() {
        TempFolder folder;
        folder.write("a.htm", "x");
        folder.write("b.htm", "x");
        const auto form = startedForm(folder.path());
        form->FLBox->setCurrentRow(1);
        QCOMPARE(form->SelectedFile(), form->folderList().folder() + "/b.htm");
        form->Edit_Mask->setText(QStringLiteral("*.htm"));
        QCOMPARE(form->FLBox->count(), 2);
        // Setting the mask rereads the list and leaves nothing selected, so SelectedFile is empty
        // although two files are listed.
        QCOMPARE(form->SelectedFile(), std::string());
        // The keyboard cursor alone selects nothing.
        form->FLBox->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        QCOMPARE(form->SelectedFile(), std::string());
    }

    // A name wider than the list is cut to its width, whichever entry it is and however the
    // folder was reached: the list never scrolls sideways.
    void aLongNameIsCutToTheListsWidth_data() {
        QTest::addColumn<QStringList>("names");
        const QString longName = QStringLiteral("a-name-far-wider-than-the-file-list.htm");
        QTest::newRow("alone") << QStringList{longName};
        QTest::newRow("first") << QStringList{longName, QStringLiteral("b.htm")};
        QTest::newRow("after a short one") << QStringList{QStringLiteral("0.htm"), longName};
    }
    void aLongNameIsCutToTheListsWidth() {
        QFETCH(QStringList, names);
        TempFolder start;
        TempFolder other;
        for (const QString& name : names) {
            start.write(name.toStdString(), "x");
            other.write(name.toStdString(), "x");
        }
        const auto form = startedForm(start.path());
        FileListBox* const list = form->FLBox;
        // Both folders hold the same names: the first is reached at start and then reopened, the
        // second only through openFolder.
        for (const std::string& folder : {start.path(), other.path()}) {
            form->openFolder(folder);
            // Lets the list lay out its items before any sizes are read.
            QCoreApplication::processEvents();
            QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
            QVERIFY(!list->horizontalScrollBar()->isVisible());
            // Every row's rectangle is exactly the viewport's width, so a long name is cut rather
            // than widening the row.
            for (int row = 0; row < list->count(); ++row)
                QCOMPARE(list->visualRect(list->model()->index(row, 0)).width(),
                         list->viewport()->width());
        }
    }

    void selectedFileAtTheRootGetsNoSecondSlash() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        // The root holds no file a test may write, so its listing is stood in for.
        form->fileList().setReader(
            [](const Folder&, std::string_view) { return std::vector<std::string>{"index.htm"}; });
        form->openFolder("/");
        // The root shows as a lone slash.
        QCOMPARE(form->Edit_Path->text(), QStringLiteral("/"));
        form->FLBox->setCurrentRow(0);
        // A plain join of folder, slash and name would give two slashes at the root.
        QCOMPARE(form->SelectedFile(), std::string("/index.htm"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
