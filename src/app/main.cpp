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
#include <QThread>

#include <future>
#include <optional>

int main(int argc, char* argv[])
{
    const QString executableFolder = ProgramFolder::executableFolder(argc > 0 ? argv[0] : nullptr);
    PersianFonts::ProgramFontSet fontSet(executableFolder);
    // Named before the application object: an installed copy's per-user folder bears the name.
    QCoreApplication::setApplicationName(QStringLiteral("Korvelind"));

    QtDesktopServices services;
    const QString folder = ProgramFolder::prepare(executableFolder);
    QDir::setCurrent(folder);
    AppContext context(services, folder);
    SingleInstance instance(QDir(folder).filePath(QStringLiteral("Korvelind.lock")));
    context.setInstanceLock(&instance);

    // The database files are checked, and the theme row read, on a thread of their own while
    // the application connects to the display. This thread is made Qt's main thread first, so
    // the objects the check creates (files) belong to a thread of their own.
    QThread::currentThread();
    std::future<DatabaseFiles::FoundFiles> filesFound =
        std::async(std::launch::async, [&context] { return DatabaseFiles::inspect(context); });

    QApplication app(argc, argv);
    fontSet.wait();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    PersianFonts::install();
    QtTranslations::installPersian(app);

    const DatabaseFiles::FoundFiles found = filesFound.get();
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
    if (!Frm1::loadAndShow(new Frm1(context), themeRow))
        return 0;
    return app.exec();
}
