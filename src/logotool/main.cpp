#include "AppContext.h"
#include "DatabaseNames.h"
#include "Frmpicture.h"
#include "OwnerOnly.h"
#include "PersianFonts.h"
#include "ProgramFolder.h"
#include "QtDesktopServices.h"
#include "QtTranslations.h"
#include "SeatSettings.h"
#include "Store.h"
#include "StoreChoice.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    // Before any file is made: the logo database and a retrieved logo are the clinic's alone.
    OwnerOnly::restrictCreation();
    QApplication app(argc, argv);
    // The logo belongs to the main program's folder: an installed copy keeps its databases in
    // the main program's per-user data folder, which is named after the application.
    QApplication::setApplicationName(QStringLiteral("Korvelind"));
    // No display name: Qt would add it to every window title, and the window has no caption.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    PersianFonts::install();
    QtTranslations::installPersian(app);

    QtDesktopServices services;
    // The main program's folder that holds its databases but cannot be written is not left
    // for a per-user folder the main program would not use.
    const ProgramFolder::Prepared place =
        ProgramFolder::prepare(QCoreApplication::applicationDirPath(), DatabaseNames::all());
    if (!place.fault.isEmpty()) {
        services.messageBox(nullptr, place.fault, Frmpicture::toolName(),
                            DesktopServices::Icon::Critical, DesktopServices::Buttons::Ok);
        return 1;
    }
    QDir::setCurrent(place.folder);

    AppContext context(services, place.folder);
    // The logo goes where the main program keeps the clinic's data: the shared database when
    // this seat works on one, else the logo file of the program folder.
    SeatSettings seat;
    const QString shared = seat.connection();
    StoreChoice::apply(context, seat, shared);
    Frmpicture window(context, shared.isEmpty() ? context.logoDatabase() : context.store().location());
    window.formLoad();
    window.show();
    return app.exec();
}
