#include "PersianFonts.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    PersianFonts::install();
    QWidget window;
    window.setObjectName(QStringLiteral("Progress"));
    window.setWindowTitle(QStringLiteral("Korvelindupdate"));
    window.show();
    return app.exec();
}
