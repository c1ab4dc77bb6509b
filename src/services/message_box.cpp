#include "services/message_box.h"

#include "services/activation.h"
#include "services/classic_message_box.h"
#include "services/stale_hover.h"

#include <QApplication>
#include <QPointer>

void messageBox(const QString& text) {
    // No parent: the box keeps every window of the program disabled while it is open.
    ClassicMessageBox box(QMessageBox::NoIcon, text);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    const QPointer<QWidget> activeBefore = QApplication::activeWindow();
    box.exec();
    forgetStaleHover();
    activateAgain(activeBefore);
}
