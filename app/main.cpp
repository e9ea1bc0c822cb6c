// Zem Line: probit analysis of quantal dose-response bioassays.

#include "platform/appfolder.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zem Line"));
    zem::initApplicationFolder();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zem Line"));
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}
