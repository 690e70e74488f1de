#include "AppContext.h"
#include "DatabaseFiles.h"
#include "Frm1.h"
#include "LastWindow.h"
#include "PersianFonts.h"
#include "ProgramFolder.h"
#include "QtDesktopServices.h"
#include "QtTranslations.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    PersianFonts::useProgramFontSet(argc > 0 ? argv[0] : nullptr);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvelind"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    PersianFonts::install();
    QtTranslations::installPersian(app);

    QtDesktopServices services;
    const QString folder = ProgramFolder::prepare(QCoreApplication::applicationDirPath());
    QDir::setCurrent(folder);
    AppContext context(services, folder);

    SingleInstance instance(QDir(folder).filePath(QStringLiteral("Korvelind.lock")));
    context.setInstanceLock(&instance);

    const QString fault = DatabaseFiles::prepare(context);
    if (!fault.isEmpty()) {
        services.messageBox(nullptr, fault, AppContext::programTitle(),
                            DesktopServices::Icon::Critical, DesktopServices::Buttons::Ok);
        return 1;
    }

    LastWindow::endProgramWhenNoneShown(services);
    context.setMainWindowFactory([&context] { Frm1::showNew(context); });
    if (!Frm1::showNew(context))
        return 0;
    return app.exec();
}
