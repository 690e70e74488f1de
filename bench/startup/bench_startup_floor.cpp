// The floor of the start-up benchmark: what a user would pick instead of the main window, the
// smallest Qt Widgets program that shows one window of the main window's size (669x544 pixels).
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(669, 544);
    window.show();
    return app.exec();
}
