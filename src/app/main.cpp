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

#include <future>

int main(int argc, char* argv[])
{
    PersianFonts::ProgramFontSet fontSet(argc > 0 ? argv[0] : nullptr);
    QApplication app(argc, argv);
    fontSet.wait();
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

    // The database files are checked (and made on the first start) on a thread of their own
    // while the first main window is built; the window reads nothing from them before load.
    std::future<QString> filesChecked =
        std::async(std::launch::async, [&context] { return DatabaseFiles::prepare(context); });
    auto* first = new Frm1(context);
    const QString fault = filesChecked.get();
    if (!fault.isEmpty()) {
        delete first;
        services.messageBox(nullptr, fault, AppContext::programTitle(),
                            DesktopServices::Icon::Critical, DesktopServices::Buttons::Ok);
        return 1;
    }

    LastWindow::endProgramWhenNoneShown(services);
    context.setMainWindowFactory([&context] { Frm1::showNew(context); });
    if (!Frm1::loadAndShow(first))
        return 0;
    return app.exec();
}
