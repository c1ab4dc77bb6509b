#include "services/error_report.h"

#include "base/error_text.h"
#include "services/activation.h"
#include "services/classic_message_box.h"
#include "services/stale_hover.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

void showErrorReport(std::string_view message) {
    // A list still holding the mouse after a press would swallow the clicks on the box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const std::string text = errorReportText(message);
    ClassicMessageBox box(QMessageBox::Critical,
                          QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
    const QPointer<QWidget> activeBefore = QApplication::activeWindow();
    box.exec();
    forgetStaleHover();
    activateAgain(activeBefore);
}
