/*
 * Builds and drives the updater's window: the constructor places the controls at fixed twip
 * positions, wires the button, timer and downloader signals, and starts a one-second timer that
 * copies the bar's value into Label4. A click on cmdUpdate downloads m_setupUrl into the program
 * folder and sets m_downloading, so the next click cancels instead. The error and completion
 * handlers return the window to its ready state through backToReady. Completion starts the file
 * only when the downloader wrote it, the download ran with a usable key, and SetupOpening does not
 * refuse it; a successful start ends the program.
 */
#include "Progress.h"

#include "DesktopServices.h"
#include "SetupOpening.h"
#include "SignatureCheck.h"
#include "Twips.h"
#include "UpdaterTexts.h"
#include "UpdaterUrls.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Gives a bold font of the given family and size; Label2, Label3, Label4 and both buttons take
// their text styles from it.
QFont boldFont(const QString& family, int points)
{
    QFont font(family, points);
    font.setBold(true);
    return font;
}

// Colours the button's face through its palette and fixes its text to black, bold 12-point Tahoma;
// cmdUpdate gets a light green face and Command1 a light red one.
void colourButton(QPushButton* button, const QColor& colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    button->setFont(boldFont(QStringLiteral("Tahoma"), 12));
}

// The window is placed by its outer size; its client area leaves room for a tool-window
// frame and title.
constexpr int outerWidth = 8400;
// Worked example: the fixed client area is 8400 - 120 = 8280 twips wide and 2900 - 380 = 2520
// twips high. That matches Label3's 8280-twip width and leaves Label1 and Text, placed at 2760,
// outside it.
constexpr int outerHeight = 2900;
constexpr int frameWidth = 120;
constexpr int frameHeight = 380;

} // namespace

// Every child gets this window as parent, so Qt deletes them with it. Inside Progress the member
// named FileDownloader hides the class of that name, hence ::FileDownloader. The key starts as the
// built-in one and the address as the vendor's; the setters replace them before a download begins.
Progress::Progress(DesktopServices& services, const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , ProgressBar(new QProgressBar(this))
    , Label4(new QLabel(this))
    , Label3(new QLabel(UpdaterTexts::productTitle(), this))
    , Label2{new QLabel(UpdaterUrls::contactEmail(), this),
             new QLabel(UpdaterUrls::vendorWebAddress(), this)}
    , cmdUpdate(new QPushButton(UpdaterTexts::download(), this))
    , Command1(new QPushButton(UpdaterTexts::exit(), this))
    , Text(new QLineEdit(this))
    , Label1(new QLabel(UpdaterTexts::addressCaption(), this))
    , Timer1(new QTimer(this))
    , FileDownloader(new ::FileDownloader(this))
    , m_services(services)
    , m_programFolder(programFolder)
    , m_setupUrl(UpdaterUrls::setupUrl())
    , m_setupKey(SignatureCheck::builtInKey())
{
    setObjectName(QStringLiteral("Progress"));
    setWindowTitle(UpdaterTexts::caption());
    setLayoutDirection(Qt::RightToLeft);

    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // The bar runs 0 to 100 to match the clamped percentages fed to it; its own text is off and
    // Label4 shows the number instead.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    Twips::place(ProgressBar, 360, 720, 6600, 420);

    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(boldFont(QStringLiteral("Tahoma"), 20));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setStyleSheet(QStringLiteral("color: #800080;"));
    Twips::place(Label4, 7080, 570, 1080, 720);

    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(boldFont(QStringLiteral("Tahoma"), 14));
    Label3->setAlignment(Qt::AlignCenter);
    Twips::place(Label3, 0, 120, 8280, 480);

    for (int i = 0; i < 2; ++i) {
        Label2[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        Label2[i]->setFont(boldFont(QStringLiteral("Tahoma"), 9));
        Label2[i]->setAlignment(Qt::AlignCenter);
        // The contact and web addresses read left to right inside the right-to-left window; Text
        // below does the same for the URL.
        Label2[i]->setLayoutDirection(Qt::LeftToRight);
    }
    Twips::place(Label2[0], 360, 1260, 3240, 300);
    Twips::place(Label2[1], 3720, 1260, 3240, 300);

    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    colourButton(cmdUpdate, QColor(0xC0, 0xFF, 0xC0));
    Twips::place(cmdUpdate, 4320, 1740, 2400, 540);
    Command1->setObjectName(QStringLiteral("Command1"));
    colourButton(Command1, QColor(0xFF, 0xC0, 0xC0));
    Twips::place(Command1, 1560, 1740, 2400, 540);

    // The URL box and its caption lie below the visible part of the window.
    Label1->setObjectName(QStringLiteral("Label1"));
    Twips::place(Label1, 360, 2760, 1500, 300);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setLayoutDirection(Qt::LeftToRight);
    Twips::place(Text, 1920, 2760, 6000, 300);
    // Text stays hidden, yet the buddy link and accessible name give it the caption's name for
    // assistive tools.
    Label1->setBuddy(Text);
    Text->setAccessibleName(Label1->text());
    Text->setText(m_setupUrl);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Label4 is refreshed once a second, so it may lag the bar by up to that long.
    Timer1->setInterval(1000);
    FileDownloader->setObjectName(QStringLiteral("FileDownloader"));

    connect(cmdUpdate, &QPushButton::clicked, this, &Progress::cmdUpdateClick);
    connect(Command1, &QPushButton::clicked, this, &Progress::command1Click);
    connect(Timer1, &QTimer::timeout, this, &Progress::timer1Timer);
    connect(FileDownloader, &::FileDownloader::DownloadProgress, this,
            &Progress::fileDownloaderDownloadProgress);
    connect(FileDownloader, &::FileDownloader::DownloadErrors, this,
            &Progress::fileDownloaderDownloadErrors);
    connect(FileDownloader, &::FileDownloader::DowloadComplete, this,
            &Progress::fileDownloaderDowloadComplete);

    // formLoad runs before the timer starts, so the window has its final place and size and the
    // URL row is hidden before the first tick.
    formLoad();
    Timer1->start();
}

QString Progress::GetFileName(const QString& strURL)
{
    return UpdaterUrls::GetFileName(strURL);
}

// Changes both the address the next click downloads and the hidden box. A download already running
// keeps its address, because cmdUpdateClick copied it when it began.
void Progress::setSetupUrl(const QString& url)
{
    m_setupUrl = url;
    Text->setText(url);
}

void Progress::formLoad()
{
    Twips::move(this, 2475, 1620);
    // setFixedSize sets the client size, so the frame allowance is taken off the outer size first.
    setFixedSize(Twips::toPixels(outerWidth - frameWidth), Twips::toPixels(outerHeight - frameHeight));
    Label1->hide();
    Text->hide();
}

// Toggles on m_downloading: when idle it starts a download; during one it cancels and resets the
// window at once, without waiting for the downloader to stop.
void Progress::cmdUpdateClick()
{
    if (!m_downloading) {
        // A cancelled download may still be winding down inside this same click chain.
        if (FileDownloader->isRunning())
            return;
        m_downloading = true;
        cmdUpdate->setText(UpdaterTexts::cancel());
        ProgressBar->setValue(0);
        const QString url = m_setupUrl;
        // The file lands in the program folder under the URL's last part; the vendor address
        // ending in setup-Korvelind.exe gives programFolder/setup-Korvelind.exe.
        m_target = QDir(m_programFolder).filePath(GetFileName(url));
        // The vendor signs every setup; only one whose signature verifies is kept and started.
        m_verifying = SignatureCheck::isUsableKey(m_setupKey);
        // With no usable key the downloader is given an empty signature address.
        FileDownloader->setSignature(m_verifying ? UpdaterUrls::signatureUrl(url) : QString(),
                                     m_setupKey);
        FileDownloader->DownloadFile(url, m_target);
    } else {
        FileDownloader->Cancel();
        backToReady();
    }
}

void Progress::command1Click()
{
    // A running download stops at its next check and removes its partial file.
    FileDownloader->Cancel();
    // Exit button and window close take the same path, ending the program with code 0.
    m_services.endProgram(0);
}

void Progress::closeEvent(QCloseEvent* event)
{
    FileDownloader->Cancel();
    event->accept();
    m_services.endProgram(0);
}

void Progress::fileDownloaderDownloadProgress(const QString& intPercent)
{
    // Progress arrives as text. toInt gives 0 for text that is no number, and qBound keeps the bar
    // in range, so "130" shows 100 and "-5" shows 0.
    ProgressBar->setValue(qBound(0, intPercent.toInt(), 100));
}

// Also reached from the completion handler for an empty download. The window is reset before
// Cancel, so m_downloading is already false when the downloader is told to stop.
void Progress::fileDownloaderDownloadErrors(const QString& strError)
{
    m_services.messageBox(this, strError, UpdaterTexts::errorTitle(),
                          DesktopServices::Icon::Critical, DesktopServices::Buttons::Ok);
    backToReady();
    FileDownloader->Cancel();
}

void Progress::fileDownloaderDowloadComplete()
{
    // Only a setup program that arrived whole in this run is ever started; a response that
    // announced an empty body leaves nothing to start.
    if (!FileDownloader->wroteFile()) {
        fileDownloaderDownloadErrors(UpdaterTexts::nothingToDownload());
        return;
    }
    if (!m_verifying) {
        // Without the vendor's key nothing tells a genuine setup from another: it stays where
        // it is, unstarted, for the user to judge.
        m_services.messageBox(this,
                              UpdaterTexts::setupNotVerified() + QDir::toNativeSeparators(m_target),
                              UpdaterTexts::errorTitle(), DesktopServices::Icon::Warning,
                              DesktopServices::Buttons::Ok);
        backToReady();
        return;
    }
    // aptAsked is always false here, so a .deb goes to xdg-open and never to apt-get; for an
    // installed copy any other file is refused.
    const SetupOpening::Opening how = SetupOpening::decide(m_target, m_installedCopy, false);
    if (how.way == SetupOpening::Way::Refuse) {
        m_services.messageBox(this, UpdaterTexts::notAPackage(), UpdaterTexts::errorTitle(),
                              DesktopServices::Icon::Warning, DesktopServices::Buttons::Ok);
        backToReady();
        return;
    }
    m_services.messageBox(this, UpdaterTexts::success(), UpdaterTexts::successTitle(),
                          DesktopServices::Icon::Information, DesktopServices::Buttons::Ok);
    // The window is ready again before the start is tried, so a failed start leaves it usable for
    // another download.
    backToReady();
    if (!m_services.startProgram(how.program, how.arguments,
                                 DesktopServices::WindowState::MinimizedWithFocus)) {
        m_services.messageBox(this,
                              UpdaterTexts::setupNotStarted()
                                  + QDir::toNativeSeparators(m_target),
                              UpdaterTexts::errorTitle(), DesktopServices::Icon::Critical,
                              DesktopServices::Buttons::Ok);
        return;
    }
    // Only a started setup ends the updater; every other outcome above keeps the window open.
    m_services.endProgram(0);
}

void Progress::timer1Timer()
{
    Label4->setText(QString::number(ProgressBar->value()));
}

// m_target and m_verifying are left as they are; the next download click sets both afresh.
void Progress::backToReady()
{
    m_downloading = false;
    cmdUpdate->setText(UpdaterTexts::download());
    ProgressBar->setValue(0);
}

void Progress::paintEvent(QPaintEvent*)
{
    // The background picture: a soft vertical sky-to-sand gradient with a light band
    // behind the bar.
    QPainter painter(this);
    // The gradient runs top to bottom over the client height. The two lines at 660 and 1620 twips
    // frame the band that holds the bar (720 to 1140) and the address labels (1260 to 1560).
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor(0xE8, 0xF1, 0xFB));
    gradient.setColorAt(0.55, QColor(0xFF, 0xFF, 0xFF));
    gradient.setColorAt(1.0, QColor(0xF3, 0xEC, 0xDC));
    painter.fillRect(rect(), gradient);
    painter.setPen(QPen(QColor(0xC8, 0xD6, 0xE8), 1));
    painter.drawLine(Twips::toPixels(360), Twips::toPixels(660), Twips::toPixels(8160),
                     Twips::toPixels(660));
    painter.drawLine(Twips::toPixels(360), Twips::toPixels(1620), Twips::toPixels(8160),
                     Twips::toPixels(1620));
}
