// The yardstick for start-up time and memory: the least a Qt program needs to
// open an empty 600 x 440 window.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("BareWindow"));
    window.setFixedSize(600, 440);
    window.show();
    return QApplication::exec();
}
