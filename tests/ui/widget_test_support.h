#pragma once

#include "ui/Unit1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a modal box showed before the poller closed it.
struct SeenBox {
    QString title;
    QString text;
    QString buttonText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool seen = false;
    Qt::TextFormat textFormat = Qt::AutoText;
    bool buttonCentred = false;
    bool buttonHasIcon = false;
};

// Arms a poller that records the next modal message box and presses its first button, so
// that the action opening it returns. Compare after the action, never inside the poller:
// a failed check there would leave the box open. whenSeen runs while the box is open, to
// record what else the user sees at that moment.
//
// The poller lives as long as this guard and no longer: a check that fails before the box
// came ends its case with the poller gone, so that it cannot take the next case's box and
// write it into a record that no longer exists. Declare the guard after the record it fills.
class NextMessageBoxCloser {
  public:
    explicit NextMessageBoxCloser(SeenBox* out, std::function<void()> whenSeen = {})
        : poller(std::make_unique<QTimer>()) {
        QTimer* timer = poller.get();
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, out, whenSeen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            timer->stop();
            *out = {box->windowTitle(),
                    box->text(),
                    box->buttons().value(0)->text(),
                    box->icon(),
                    static_cast<int>(box->buttons().size()),
                    true,
                    box->textFormat()};
            const auto* buttons = box->findChild<QDialogButtonBox*>();
            out->buttonCentred = buttons != nullptr && buttons->centerButtons();
            out->buttonHasIcon = !box->buttons().value(0)->icon().isNull();
            if (whenSeen)
                whenSeen();
            QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
        });
        timer->start();
    }

  private:
    std::unique_ptr<QTimer> poller;
};

// Silences the one warning the offscreen platform gives for every shown window.
inline void quietOffscreen() {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
                return;
            previous(type, context, message);
        });
}

// Shows the window and waits until it is active. One that never becomes active fails the
// test: its checks of the focus and of keys would pass or fail for no reason of their own.
inline void showActive(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        QTest::qFail(qPrintable(window.objectName() + QStringLiteral(" did not become active")),
                     __FILE__, __LINE__);
}

// The main window as start-up makes it, started in folder, shown and active; its drive list
// the system's unless others are given.
inline std::unique_ptr<TForm1> startedForm(const std::string& folder,
                                           std::vector<Drive> drives = listDrives()) {
    QDir::setCurrent(QString::fromStdString(folder));
    auto form = std::make_unique<TForm1>(std::move(drives));
    form->FormCreate();
    showActive(*form);
    return form;
}

inline QStringList entries(const QAbstractItemView* list) {
    QStringList names;
    const QAbstractItemModel* lines = list->model();
    for (int i = 0; i < lines->rowCount(); ++i)
        names << lines->index(i, 0).data().toString();
    return names;
}
