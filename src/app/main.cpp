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
#include "SeatSettings.h"
#include "SharedDatabaseCommands.h"
#include "SharedStart.h"
#include "SingleInstance.h"
#include "StoreChoice.h"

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

// The main window on a shared database: dressed in the seat's own theme and shown at once;
// the server is reached while it is on screen (SharedStart). The program's own backups are
// not made by the seats: the server's data is backed up on the server (pg_dump) or with the
// backup window.
int runOnSharedDatabase(QApplication& app, AppContext& context, const SeatSettings& seat)
{
    const int theme = seat.theme();
    const DatabaseFiles::ThemeRow themeRow{theme > 0 ? theme : 1, QString()};
    LastWindow::endProgramWhenNoneShown(context.services());
    context.setMainWindowFactory([&context] { Frm1::showNew(context); });
    Frm1* window = Frm1::loadAndShow(new Frm1(context, themeRow));
    if (!window)
        return 0;
    SharedStart start(context, *window);
    start.begin();
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    // Before any file is made: the databases, backups and exports hold subject data.
    OwnerOnly::restrictCreation();
    const QString executableFolder = ProgramFolder::executableFolder(argc > 0 ? argv[0] : nullptr);
    // Setting up a shared database is done from a terminal, before and without any window.
    if (const auto command = SharedDatabaseCommands::fromArguments(argc, argv))
        return SharedDatabaseCommands::run(*command, argc, argv, executableFolder);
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
    // The files of the program folder, unless this seat works on a shared database.
    SeatSettings seat;
    const QString shared = seat.connection();
    StoreChoice::apply(context, seat, shared);
    SingleInstance instance(StoreChoice::lockFolder(shared, folder));
    context.setInstanceLock(&instance);

    // A second copy is refused before any database file is read, made or changed. The files
    // are checked, and the theme row read, through SQLite's own calls: no Qt SQL driver is
    // loaded before the first window is on screen.
    const bool alone = place.fault.isEmpty() && instance.acquire();
    const bool perUserFolder = folder != executableFolder;
    std::optional<DatabaseFiles::FoundFiles> found;
    if (alone && shared.isEmpty())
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
    if (!shared.isEmpty())
        return runOnSharedDatabase(app, context, seat);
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
