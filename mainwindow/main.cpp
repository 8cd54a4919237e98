#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quaderkaskade"));
    window.setFixedSize(600, 440);
    window.show();
    return QApplication::exec();
}
