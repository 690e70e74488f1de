#include "AppContext.h"
#include "AutomaticBackup.h"
#include "DatabaseFiles.h"
#include "DatabaseNames.h"
#include "Frm1.h"
#include "LastWindow.h"
#include "OwnFilesPrivacy.h"
#include "OwnerOnly.h"
#include "PersianFonts.h"
#include "ProgramFolder.h"
#include "QtDesktopServices.h"
#include "QtTranslations.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QDir>

#include <optional>

namespace {

void showFault(DesktopServices& services, const QString& fault)
{
    services.messageBox(nullptr, fault, AppContext::programTitle(),
                        DesktopServices::Icon::Critical, DesktopServices::Buttons::Ok);
}

// The start's look at the program's own files, once this copy holds the lock.
DatabaseFiles::FoundFiles checkOwnFiles(const AppContext& context, bool perUserFolder)
{
    OwnFilesPrivacy::tightenAtStart(context, perUserFolder);
    return DatabaseFiles::inspect(context);
}

} // namespace

int main(int argc, char* argv[])
{
    // Before any file is made: the databases, backups and exports hold subject data.
    OwnerOnly::restrictCreation();
    const QString executableFolder = ProgramFolder::executableFolder(argc > 0 ? argv[0] : nullptr);
    PersianFonts::useProgramFontSet(executableFolder);
    // Named before the application object: an installed copy's per-user folder bears the name.
    QCoreApplication::setApplicationName(QStringLiteral("Korvelind"));

    QtDesktopServices services;
    const ProgramFolder::Prepared place =
        ProgramFolder::prepare(executableFolder, DatabaseNames::all());
    const QString& folder = place.folder;
    QDir::setCurrent(folder);
    AppContext context(services, folder);
    context.setExecutableFolder(executableFolder);
    SingleInstance instance(folder);
    context.setInstanceLock(&instance);

    // A second copy is refused before any database file is read, made or changed. The files
    // are checked, and the theme row read, through SQLite's own calls: no Qt SQL driver is
    // loaded before the first window is on screen.
    const bool alone = place.fault.isEmpty() && instance.acquire();
    const bool perUserFolder = folder != executableFolder;
    std::optional<DatabaseFiles::FoundFiles> found;
    if (alone)
        found = checkOwnFiles(context, perUserFolder);

    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    PersianFonts::install();
    QtTranslations::installPersian(app);

    if (!place.fault.isEmpty()) {
        showFault(services, place.fault);
        return 1;
    }
    if (Frm1::refuseSecondCopy(context, nullptr))
        return 0;
    if (!found) // the other copy ended in the meantime
        found = checkOwnFiles(context, perUserFolder);

    std::optional<DatabaseFiles::ThemeRow> themeRow;
    QString fault;
    switch (found->state) {
    case DatabaseFiles::FoundFiles::State::Usable:
        themeRow = found->themeRow;
        break;
    case DatabaseFiles::FoundFiles::State::Missing:
        fault = DatabaseFiles::prepare(context); // makes what is missing, checks the rest
        break;
    case DatabaseFiles::FoundFiles::State::Unusable:
        fault = found->message;
        break;
    }
    if (!fault.isEmpty()) {
        showFault(services, fault);
        return 1;
    }

    LastWindow::endProgramWhenNoneShown(services);
    context.setMainWindowFactory([&context] { Frm1::showNew(context); });
    if (!Frm1::loadAndShow(new Frm1(context, themeRow)))
        return 0;
    // The program's own backups: one a day while it runs, and one on every exit.
    AutomaticBackups automaticBackups(context);
    automaticBackups.start();
    const int exitCode = app.exec();
    automaticBackups.atExit();
    return exitCode;
}
