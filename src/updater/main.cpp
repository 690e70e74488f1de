#include "OwnerOnly.h"
#include "PersianFonts.h"
#include "Progress.h"
#include "ProgramFolder.h"
#include "QtDesktopServices.h"
#include "QtTranslations.h"

#include <QApplication>
#include <QDir>
#include <QNetworkProxyFactory>

int main(int argc, char* argv[])
{
    OwnerOnly::restrictCreation();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvelind"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    PersianFonts::install();
    QtTranslations::installPersian(app);
    // Reach the vendor's site through the desktop's proxy settings, if any.
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    const QString programFolder = ProgramFolder::prepare(QApplication::applicationDirPath());
    QDir::setCurrent(programFolder);

    QtDesktopServices services;
    Progress window(services, programFolder);
    // Program files kept apart from the data folder: a copy installed by its package.
    window.setInstalledCopy(QDir(programFolder) != QDir(QApplication::applicationDirPath()));
    window.show();
    return app.exec();
}
