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

#include <optional>

int main(int argc, char* argv[])
{
    const QString executableFolder = ProgramFolder::executableFolder(argc > 0 ? argv[0] : nullptr);
    PersianFonts::useProgramFontSet(executableFolder);
    // Named before the application object: an installed copy's per-user folder bears the name.
    QCoreApplication::setApplicationName(QStringLiteral("Korvelind"));

    QtDesktopServices services;
    const QString folder = ProgramFolder::prepare(executableFolder);
    QDir::setCurrent(folder);
    AppContext context(services, folder);
    context.setExecutableFolder(executableFolder);
    SingleInstance instance(QDir(folder).filePath(QStringLiteral("Korvelind.lock")));
    context.setInstanceLock(&instance);

    // The database files are checked, and the theme row read, through SQLite's own calls: no
    // Qt SQL driver is loaded before the first window is on screen.
    const DatabaseFiles::FoundFiles found = DatabaseFiles::inspect(context);

    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    PersianFonts::install();
    QtTranslations::installPersian(app);

    std::optional<DatabaseFiles::ThemeRow> themeRow;
    QString fault;
    switch (found.state) {
    case DatabaseFiles::FoundFiles::State::Usable:
        themeRow = found.themeRow;
        break;
    case DatabaseFiles::FoundFiles::State::Missing:
        fault = DatabaseFiles::prepare(context); // makes what is missing, checks the rest
        break;
    case DatabaseFiles::FoundFiles::State::Unusable:
        fault = found.message;
        break;
    }
    if (!fault.isEmpty()) {
        services.messageBox(nullptr, fault, AppContext::programTitle(),
                            DesktopServices::Icon::Critical, DesktopServices::Buttons::Ok);
        return 1;
    }

    LastWindow::endProgramWhenNoneShown(services);
    context.setMainWindowFactory([&context] { Frm1::showNew(context); });
    if (!Frm1::loadAndShow(new Frm1(context, themeRow)))
        return 0;
    return app.exec();
}
