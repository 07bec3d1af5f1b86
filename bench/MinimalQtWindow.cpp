// The floor of every Qt Widgets program's start: one empty main window with a
// menu bar, nothing read, nothing drawn of its own.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("&File");
    window.setGeometry(100, 100, 700, 500);
    window.show();
    return app.exec();
}
