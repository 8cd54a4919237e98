#include <QApplication>

#include "mainwindow/Unit1.h"

int main(int argc, char* argv[])
{
    // The window keeps its 600 x 440 pixels on every screen: no scaling, also
    // not through the scale-factor variables, which the first one alone leaves on.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quaderkaskade"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quaderkaskade"));
    TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
