/*
 * Builds a fixed-size, right-to-left modal dialog whose widgets are placed in twips, and runs the
 * update check from its first button. Clicking Command1 disables it, shows a wait caption and
 * cursor, and fetches the announcement text from the vendor host. That text's leading number is
 * compared with the program's own version. When it is newer, startUpdater launches the updater and
 * ends the main program; otherwise a message box is shown and the window goes back to its idle
 * caption, cursor and button. Command2 closes the dialog as rejected.
 */
#include "FrmUpdate.h"

#include "AppContext.h"
#include "DesktopServices.h"
#include "TextFetch.h"
#include "SkinnedWindow.h"
#include "StoredTheme.h"
#include "Twips.h"
#include "VersionCheck.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString instructionsText = QStringLiteral("جهت به روز رساني نرم افزار ابتدا اتصال به اينترنت را چک کنيد سپس روي دکمه آپديت کليک کنيد");
const QString checkCaption = QStringLiteral("بررسي آپديت جديد");
const QString exitCaption = QStringLiteral("خروج");
const QString waitCaption = QStringLiteral("Please wait...");
const QString upToDateText = QStringLiteral("شما آخرين ورژن نرم افزار را داريد و يا اينکه ارتباط شما با اينترنت برقرار نمي باشد ");
const QString updaterFailedText = QStringLiteral(
    "برنامه به روز رسانی اجرا نشد. نسخه فعلی برنامه باز می ماند.\n");
} // namespace

FrmUpdate::FrmUpdate(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("FrmUpdate"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(Twips::toPixels(6600), Twips::toPixels(3000));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    // Only Label1 lays out left to right inside the right-to-left window.
    Label1->setLayoutDirection(Qt::LeftToRight);
    Label1->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));
    Twips::place(Label1, 240, 180, 6120, 480);

    SkinLabel1 = new SkinLabel(instructionsText, this);
    SkinLabel1->setObjectName(QStringLiteral("SkinLabel1"));
    SkinLabel1->setWordWrap(true);
    SkinLabel1->setAlignment(Qt::AlignCenter);
    SkinLabel1->setFont(QFont(QStringLiteral("B Nazanin"), 12));
    Twips::place(SkinLabel1, 240, 780, 6120, 960);

    Command1 = new QPushButton(checkCaption, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Twips::place(Command1, 3480, 1980, 2640, 540);

    Command2 = new QPushButton(exitCaption, this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // With autoDefault off, focusing the exit button does not make it the dialog's default, so
    // Enter never closes the window through it.
    Command2->setAutoDefault(false);
    Twips::place(Command2, 480, 1980, 1800, 540);

    Inet1 = new TextFetch(this);
    Inet1->setObjectName(QStringLiteral("Inet1"));

    connect(Command1, &QPushButton::clicked, this, &FrmUpdate::onCommand1Click);
    connect(Command2, &QPushButton::clicked, this, &FrmUpdate::onCommand2Click);

    // Window load.
    setWindowTitle(titleWithVersion());
    Label1->setText(titleWithVersion());
    Twips::move(this, 4085, 2745);
    // The skin is applied after the white palette and before the stylesheet rule below, so that
    // rule is appended to whatever the skin set.
    SkinnedWindow::dress(Skin1, this, StoredTheme::read(m_context.store()),
                         m_context.programFolder());
    // The window stays white in every theme: a rule naming this window outranks the skin's
    // window and dialog backgrounds.
    setStyleSheet(styleSheet()
                  + QStringLiteral("\nQDialog#FrmUpdate { background-color: #ffffff; }"));
}

int FrmUpdate::runModal()
{
    // QDialog::Accepted comes back only after the updater was started; the exit button and the
    // close box give Rejected.
    return exec();
}

QString FrmUpdate::titleWithVersion()
{
    // For example, the program title, a space and "2.2" for major 2 and minor 2.
    return AppContext::programTitle() + QLatin1Char(' ')
        + VersionCheck::versionText(AppContext::versionMajor, AppContext::versionMinor);
}

void FrmUpdate::onCommand1Click()
{
    // Every way out of this method either restores the caption, the cursor and this button, or
    // ends the program.
    Command1->setEnabled(false);
    setWindowTitle(waitCaption);
    setCursor(Qt::WaitCursor);

    // Only a "200 OK" answer is an announcement: an error page that happens to start with
    // a number must not start the updater.
    const QString announcement =
        Inet1->fetchOkText(VersionCheck::announcementUrl(m_context.vendorHost()));

    // An equal version is not newer, so it lands in the message below, as does a failed fetch.
    if (VersionCheck::announcesNewer(announcement, AppContext::versionMajor,
                                     AppContext::versionMinor)) {
        // No restoring here: startUpdater restores the window itself when the launch fails.
        startUpdater();
        return;
    }
    m_context.services().messageBox(this, upToDateText, AppContext::programTitle(),
                                    DesktopServices::Icon::Information,
                                    DesktopServices::Buttons::Ok);
    setWindowTitle(titleWithVersion());
    unsetCursor();
    Command1->setEnabled(true);
}

void FrmUpdate::startUpdater()
{
    const QString updater = m_context.programPath(QStringLiteral("Korvelindupdate"));
    if (m_context.services().startProgram(updater, {},
                                          DesktopServices::WindowState::MinimizedWithFocus)) {
        // The dialog is closed as accepted before the program is told to end with code 0.
        accept();
        unsetCursor();
        m_context.services().endProgram(0);
        return;
    }
    // Without the updater the main program stays: ending it now would leave the user with
    // neither the old version running nor a new one coming.
    unsetCursor();
    // The updater's path is appended to the failure text so the user sees which program could not
    // be started.
    m_context.services().messageBox(this, updaterFailedText + updater,
                                    AppContext::programTitle(), DesktopServices::Icon::Critical,
                                    DesktopServices::Buttons::Ok);
    setWindowTitle(titleWithVersion());
    Command1->setEnabled(true);
}

void FrmUpdate::onCommand2Click()
{
    // runModal then returns QDialog::Rejected.
    reject();
}
