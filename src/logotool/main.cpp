#include "Frmpicture.h"
#include "PersianFonts.h"
#include "ProgramFolder.h"
#include "QtDesktopServices.h"
#include "QtTranslations.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The logo belongs to the main program's folder: an installed copy keeps its databases in
    // the main program's per-user data folder, which is named after the application.
    QApplication::setApplicationName(QStringLiteral("Korvelind"));
    // No display name: Qt would add it to every window title, and the window has no caption.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    PersianFonts::install();
    QtTranslations::installPersian(app);

    QtDesktopServices services;
    const QString folder = ProgramFolder::prepare(QCoreApplication::applicationDirPath());
    QDir::setCurrent(folder);

    Frmpicture window(services, folder);
    window.formLoad();
    window.show();
    return app.exec();
}
