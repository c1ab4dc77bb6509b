#include "support/temp_folder.h"
#include "ui/Unit2.h"
#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/file_list_box.h"
#include "url_catcher.h"
#include "widget_test_support.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <cstdio>
#include <functional>

namespace {

// The help window that start-up creates, reached through Form2 as the commands reach it.
struct StartedHelpWindow {
    StartedHelpWindow() : window(std::make_unique<TForm2>()) {
        window->FormCreate();
        Form2 = window.get();
    }
    ~StartedHelpWindow() { Form2 = nullptr; }
    std::unique_ptr<TForm2> window;
};

int helpWindowCount() {
    int count = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        count += qobject_cast<const TForm2*>(window) != nullptr ? 1 : 0;
    return count;
}

// Presses the keys with the focus in each control that takes it; each press clicks the
// button once, and the window stays.
void clicksFromEveryControl(QWidget& form, QToolButton& button,
                            const std::function<void(QWidget* focused)>& press) {
    QSignalSpy clicks(&button, &QToolButton::clicked);
    int expected = 0;
    for (const char* control : {"FLBox", "Edit_Path", "Edit_Mask", "DCBox", "DLBox", "CBox_Probels",
                                "CBox_Empty", "CBox_Comments", "CBox_Return"}) {
        auto* widget = form.findChild<QWidget*>(control);
        widget->setFocus();
        QCOMPARE(QApplication::focusWidget(), widget);
        press(widget);
        ++expected;
        QTRY_COMPARE_WITH_TIMEOUT(clicks.count(), expected, 1000);
        QVERIFY2(form.isVisible(), control);
    }
}

} // namespace

class TestMainCommands : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quietOffscreen(); }

    void theHelpButtonShowsTheOneHelpWindow() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        const StartedHelpWindow help;
        QTest::mouseClick(form->TBut_Help, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(help.window.get()));
        QScrollBar* bar = help.window->Memo1->verticalScrollBar();
        bar->setValue(12);
        const QPoint place = help.window->pos();

        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::mouseClick(form->TBut_Help, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(help.window.get()));
        QCOMPARE(helpWindowCount(), 1);
        QCOMPARE(bar->value(), 12);
        QCOMPARE(help.window->pos(), place);
        // Not modal: the main window stays usable beside it.
        QVERIFY(!help.window->isModal());
        QVERIFY(form->isEnabled());
    }

    void theBrowserButtonHandsOverTheSelectedFile_data() {
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("deleteFirst");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("a selected file") << true << false << true;
        QTest::newRow("a selected file deleted meanwhile") << true << true << true;
        QTest::newRow("nothing selected") << false << false << false;
    }
    void theBrowserButtonHandsOverTheSelectedFile() {
        QFETCH(bool, select);
        QFETCH(bool, deleteFirst);
        QFETCH(bool, handedOver);
        TempFolder folder;
        const std::string page = folder.write("my page.htm", "<p>\r\n");
        folder.write("other.htm", "<p>\r\n");
        const auto form = startedForm(folder.path());
        if (!select)
            form->FLBox->clearSelection();
        if (deleteFirst)
            std::remove(page.c_str());
        const UrlCatcher catcher;
        SeenBox box;
        const NextMessageBoxCloser boxCloser(&box);
        QTest::mouseClick(form->TBut_Brauz, Qt::LeftButton);
        QVERIFY(!box.seen);
        const QStringList expected =
            handedOver ? QStringList{QUrl::fromLocalFile(QString::fromStdString(page)).toString()}
                       : QStringList();
        QCOMPARE(catcher.urls, expected);
    }

    // A name in code page 1251 is no UTF-8: the URL carries its own bytes, percent-encoded,
    // so that the desktop finds the very file.
    void theBrowserGetsANameThatIsNoUtf8AsItsOwnBytes() {
        TempFolder folder;
        const std::string page = folder.write("\xcf\xf0\xe8\xe2\xe5\xf2.htm", "<p>\r\n");
        const auto form = startedForm(folder.path());
        const UrlCatcher catcher;
        QTest::mouseClick(form->TBut_Brauz, Qt::LeftButton);
        QCOMPARE(catcher.encoded.size(), 1);
        const QByteArray url = catcher.encoded.front();
        QVERIFY2(url.endsWith("/%CF%F0%E8%E2%E5%F2.htm"), url.constData());
        QVERIFY(url.startsWith("file:///"));
        QCOMPARE(QByteArray::fromPercentEncoding(url.mid(7)).toStdString(), page);
    }

    // The tool bar takes no focus, so each command has a key that works from every control
    // that does, and a screen reader tells it as the button's accelerator.
    void everyCommandHasAKeyFromEveryControl_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QKeySequence>("keys");
        const std::pair<const char*, QKeySequence> commands[] = {
            {"TBut_All", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return)},
            {"TBut_One", QKeySequence(Qt::CTRL | Qt::Key_Return)},
            {"TBut_Brauz", QKeySequence(Qt::Key_F12)},
            {"TBut_Text", QKeySequence(Qt::Key_F3)},
            {"TBut_Help", QKeySequence(Qt::Key_F1)},
            {"TBut_Close", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        };
        for (const auto& [button, keys] : commands)
            QTest::newRow(button) << QString(button) << keys;
    }
    void everyCommandHasAKeyFromEveryControl() {
        QFETCH(QString, button);
        QFETCH(QKeySequence, keys);
        TempFolder folder;
        folder.write("a.htm", "<p>\r\n");
        const auto form = startedForm(folder.path());
        auto* target = form->findChild<QToolButton*>(button);
        QCOMPARE(target->shortcut(), keys);
        // The command itself is the click's, tested apart; here only the click counts. Only
        // the window's own link is cut: Qt's (the accessible interface's watch of the button's
        // end) must stay, else a later button at the same address gets this one's interface.
        QObject::disconnect(target, &QToolButton::clicked, form.get(), nullptr);
        clicksFromEveryControl(*form, *target,
                               [&](QWidget*) { QTest::keySequence(form.get(), keys); });
        if (QTest::currentTestFailed())
            return;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(target);
        QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
        QCOMPARE(accessible->actionInterface()->keyBindingsForAction(
                     QAccessibleActionInterface::pressAction()),
                 QStringList{keys.toString(QKeySequence::NativeText)});
        // The hint is the button's own, without the key.
        QVERIFY(!target->toolTip().contains(keys.toString(QKeySequence::NativeText)));
    }

    // The keypad's Enter is a key of its own to the toolkit: with Ctrl it runs the same
    // commands as the other Enter, and only those.
    void theKeypadEnterRunsTheOptimizeCommands_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl") << "TBut_One"
                              << "TBut_All" << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift") << "TBut_All"
                                    << "TBut_One" << int(Qt::ControlModifier | Qt::ShiftModifier);
    }
    void theKeypadEnterRunsTheOptimizeCommands() {
        QFETCH(QString, button);
        QFETCH(QString, other);
        QFETCH(int, modifiers);
        TempFolder folder;
        folder.write("a.htm", "<p>\r\n");
        const auto form = startedForm(folder.path());
        auto* target = form->findChild<QToolButton*>(button);
        auto* otherButton = form->findChild<QToolButton*>(other);
        for (QToolButton* each : {target, otherButton})
            QObject::disconnect(each, &QToolButton::clicked, form.get(), nullptr);
        const QSignalSpy otherClicks(otherButton, &QToolButton::clicked);
        clicksFromEveryControl(*form, *target, [&](QWidget* focused) {
            QTest::keyClick(focused, Qt::Key_Enter,
                            Qt::KeyboardModifiers(modifiers) | Qt::KeypadModifier);
        });
        QCOMPARE(otherClicks.count(), 0);
    }

    void theCloseButtonClosesTheMainWindow() {
        TempFolder folder;
        const auto form = startedForm(folder.path());
        QTest::mouseClick(form->TBut_Close, Qt::LeftButton);
        QVERIFY(!form->isVisible());
    }

    // Escape ends the program from any control; other keys, Enter among them, do not.
    void escapeAloneClosesTheMainWindow_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        for (const char* name : {"FLBox", "Edit_Mask", "Edit_Path", "DLBox", "DCBox"})
            QTest::addRow("Escape in %s", name) << QString(name) << int(Qt::Key_Escape) << true;
        QTest::newRow("Enter in the file list") << "FLBox" << int(Qt::Key_Return) << false;
        QTest::newRow("keypad Enter in the file list") << "FLBox" << int(Qt::Key_Enter) << false;
        QTest::newRow("a letter in the file list") << "FLBox" << int(Qt::Key_B) << false;
        QTest::newRow("Enter in the mask") << "Edit_Mask" << int(Qt::Key_Return) << false;
        QTest::newRow("a letter in the mask") << "Edit_Mask" << int(Qt::Key_X) << false;
        QTest::newRow("space in the mask") << "Edit_Mask" << int(Qt::Key_Space) << false;
        QTest::newRow("Backspace in the mask") << "Edit_Mask" << int(Qt::Key_Backspace) << false;
    }
    void escapeAloneClosesTheMainWindow() {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(bool, closes);
        TempFolder folder;
        folder.write("a.htm", "<p>\r\n");
        const auto form = startedForm(folder.path());
        auto* target = form->findChild<QWidget*>(control);
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        QCOMPARE(form->isVisible(), !closes);
    }
};

QTEST_MAIN(TestMainCommands)
#include "test_main_commands.moc"
