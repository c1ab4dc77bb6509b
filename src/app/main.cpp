/*
 * Creates the windows, shows Form1, runs the event loop, then destroys them.
 */
#include "app/startup.h"
#include "ui/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    createWindows();
    Form1->show();
    QApplication::exec();
    destroyWindows();
    return 0;
}
