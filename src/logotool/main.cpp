#include "PersianFonts.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    PersianFonts::install();
    QWidget window;
    window.setObjectName(QStringLiteral("Frmpicture"));
    window.setWindowTitle(QStringLiteral("Emblavor"));
    window.show();
    return app.exec();
}
