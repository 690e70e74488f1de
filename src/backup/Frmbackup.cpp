/*
 * Builds the fixed-size, right-to-left backup window and runs its two copies, backup and restore,
 * through DataBackup::of(m_context). Each path box is filled from a file dialog, and the action
 * button beside it validates the path, asks for confirmation and then copies inside the click
 * handler. setCopying brackets each copy: it disables the buttons that start work, and closeEvent
 * uses the same flag to put off a close until the copy ends. A copy that succeeds ends the
 * program. A copy that fails reports the fault and then closes the window if a close was asked for
 * during the copy.
 */
#include "Frmbackup.h"

#include "AppContext.h"
#include "Backup.h"
#include "BackupTexts.h"
#include "DataBackup.h"
#include "DesktopServices.h"
#include "PersianDate.h"
#include "SkinnedWindow.h"
#include "StoredTheme.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The object name lets a style sheet select this one button by "#name", as actionButtonStyle does.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* created = new QPushButton(caption, parent);
    created->setObjectName(QLatin1String(name));
    created->setCursor(Qt::PointingHandCursor);
    return created;
}

// The accessible name takes the caption of the action in the same row, so a screen reader can tell
// the backup box from the restore box.
QLineEdit* pathBox(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessibleName);
    // Paths read left to right whatever the window's direction.
    box->setLayoutDirection(Qt::LeftToRight);
    return box;
}

// The button's own name is placed in all three selectors, so the style applies to that button and
// to no other. For example, ("VisualButtonEx2", "#4f8fd0", "#24578c") gives a gradient from
// #4f8fd0 at the top to #24578c at the bottom, with a yellow border on hover and grey when
// disabled.
QString actionButtonStyle(const char* name, const char* top, const char* bottom)
{
    return QStringLiteral("QPushButton#%1 { color: white; font-weight: bold; border-radius: 5px;"
                          " border: 1px solid #33475b; background: qlineargradient(x1:0, y1:0,"
                          " x2:0, y2:1, stop:0 %2, stop:1 %3); }"
                          " QPushButton#%1:hover { border: 2px solid #f0c419; }"
                          " QPushButton#%1:disabled { color: #d0d0d0; background: #8a959f; }")
        .arg(QLatin1String(name), QLatin1String(top), QLatin1String(bottom));
}

} // namespace

Frmbackup::Frmbackup(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("Frmbackup"));
    // Once a close is accepted, the window deletes itself; closeEvent decides whether it is
    // accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    // Every child inherits this direction; pathBox sets the path boxes back to left to right.
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(BackupTexts::windowCaption());
    setFixedSize(Twips::toPixels(6900), Twips::toPixels(3660));

    const QFont clockFont(QStringLiteral("B Nazanin"), 13, QFont::Bold);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(clockFont);
    Label1->setAlignment(Qt::AlignCenter);
    Twips::place(Label1, 4380, 180, 2220, 480);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(clockFont);
    Label2->setAlignment(Qt::AlignCenter);
    Twips::place(Label2, 300, 180, 1440, 480);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Label3 stays hidden and only carries the same date text as Label1.
    Label3->hide();

    Text1 = pathBox(this, "Text1", BackupTexts::backupCaption());
    Twips::place(Text1, 2400, 960, 4200, 420);
    b1 = button(this, "b1", BackupTexts::chooseCaption());
    Twips::place(b1, 1860, 960, 480, 420);
    VisualButtonEx2 = button(this, "VisualButtonEx2", BackupTexts::backupCaption());
    VisualButtonEx2->setStyleSheet(actionButtonStyle("VisualButtonEx2", "#4f8fd0", "#24578c"));
    Twips::place(VisualButtonEx2, 300, 960, 1440, 420);

    Text2 = pathBox(this, "Text2", BackupTexts::restoreCaption());
    Twips::place(Text2, 2400, 1740, 4200, 420);
    b2 = button(this, "b2", BackupTexts::chooseCaption());
    Twips::place(b2, 1860, 1740, 480, 420);
    VisualButtonEx3 = button(this, "VisualButtonEx3", BackupTexts::restoreCaption());
    VisualButtonEx3->setStyleSheet(actionButtonStyle("VisualButtonEx3", "#4fb07a", "#23703f"));
    Twips::place(VisualButtonEx3, 300, 1740, 1440, 420);

    Command3 = button(this, "Command3", BackupTexts::helpCaption());
    Twips::place(Command3, 5160, 2760, 1440, 450);
    Command1 = button(this, "Command1", BackupTexts::exitCaption());
    Twips::place(Command1, 300, 2760, 1440, 450);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    // This must run before the connections below, because Frame1 and Command2 are created here and
    // are the sender and the receiver of the connection that hides the panel.
    buildHelpPanel();

    connect(Timer1, &QTimer::timeout, this, &Frmbackup::onTimer1);
    connect(b1, &QPushButton::clicked, this, &Frmbackup::onB1Click);
    connect(b2, &QPushButton::clicked, this, &Frmbackup::onB2Click);
    connect(VisualButtonEx2, &QPushButton::clicked, this, &Frmbackup::onBackupClick);
    connect(VisualButtonEx3, &QPushButton::clicked, this, &Frmbackup::onRestoreClick);
    // Frame1 fills its background, so once raised it covers the controls beneath it until Command2
    // hides it again.
    connect(Command3, &QPushButton::clicked, this, [this] {
        Frame1->show();
        Frame1->raise();
    });
    connect(Command2, &QPushButton::clicked, Frame1, &QWidget::hide);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    SkinnedWindow::escapePresses(this, Command1);

    // This runs last, when every control it writes to (Label1, Label2, Label3, Timer1) already
    // exists.
    formLoad();
}

void Frmbackup::buildHelpPanel()
{
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setAutoFillBackground(true);
    Twips::place(Frame1, 120, 120, 6660, 3420);

    Text4 = new QPlainTextEdit(BackupTexts::helpText(), Frame1);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setAccessibleName(BackupTexts::helpCaption());
    Text4->setReadOnly(true);
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text4->setFont(QFont(QStringLiteral("B Nazanin"), 11));
    Twips::place(Text4, 60, 60, 6540, 2700);

    Command2 = button(Frame1, "Command2", BackupTexts::exitCaption());
    Twips::place(Command2, 60, 2880, 1440, 450);
    Frame1->hide();
}

void Frmbackup::formLoad()
{
    Twips::move(this, 2340, 765);
    SkinnedWindow::dress(Skin1, this, StoredTheme::read(m_context.store()), m_context.programFolder());
    Label2->setText(Backup::clockText(QTime::currentTime()));
    // The date is taken once, at load, so names chosen later keep the opening day even after
    // midnight. Label2 goes on ticking.
    m_nameDate = PersianDate(QDate::currentDate(), 4);
    Label1->setText(m_nameDate);
    Label3->setText(m_nameDate);
    // The clock text is already set above, so the label is not empty during the first second
    // before the first tick.
    Timer1->start();
}

DesktopServices& Frmbackup::services() const
{
    return m_context.services();
}

void Frmbackup::onTimer1()
{
    Label2->setText(Backup::clockText(QTime::currentTime()));
}

void Frmbackup::onB1Click()
{
    // The name carries the time the clock shows.
    const QString name = Backup::defaultBackupName(m_nameDate, Label2->text());
    const QString chosen = services().saveFileName(this, QString(), BackupTexts::dialogFilter(),
                                                   QDir(m_context.backupFolder()).filePath(name));
    // An empty result, for example a cancelled dialog, leaves whatever path the box already held.
    if (!chosen.isEmpty())
        Text1->setText(QDir::toNativeSeparators(chosen));
}

void Frmbackup::onB2Click()
{
    const QString chosen = services().openFileName(this, QString(), BackupTexts::dialogFilter(),
                                                   m_context.backupFolder());
    if (!chosen.isEmpty())
        Text2->setText(QDir::toNativeSeparators(chosen));
}

void Frmbackup::onBackupClick()
{
    // A click that arrives while a copy is running starts nothing. This check works together with
    // the buttons that setCopying disables.
    if (m_copying)
        return;
    const QString target = Text1->text();
    // A path of spaces only counts as missing, yet the untrimmed text is what gets used as the
    // target.
    if (target.trimmed().isEmpty()) {
        services().messageBox(this, BackupTexts::backupPathMissing(), BackupTexts::errorTitle(),
                              DesktopServices::Icon::Warning, DesktopServices::Buttons::Ok);
        return;
    }
    // The question is asked only when the target file already exists. Any answer other than Yes
    // shows the refusal and stops before any copying.
    if (QFileInfo::exists(target)
        && services().messageBox(this, BackupTexts::replaceQuestion(), AppContext::programTitle(),
                                 DesktopServices::Icon::None, DesktopServices::Buttons::YesNo)
            != DesktopServices::Answer::Yes) {
        services().messageBox(this, BackupTexts::backupRefused(), AppContext::programTitle(),
                              DesktopServices::Icon::Information, DesktopServices::Buttons::Ok);
        return;
    }
    runBackup(target);
}

void Frmbackup::runBackup(const QString& target)
{
    // The flag is set before the copy and cleared after it returns, whether or not the copy
    // succeeded, so the buttons always come back.
    setCopying(true);
    const QString fault = DataBackup::of(m_context)->makeBackup(target);
    setCopying(false);
    if (!fault.isEmpty()) {
        showBackupFailure(services(), this, fault);
        afterFailedCopy();
        return;
    }
    services().messageBox(this, BackupTexts::backupDone(), AppContext::programTitle(),
                          DesktopServices::Icon::None, DesktopServices::Buttons::Ok);
    // The backup window is the last window, so success ends the program with exit code 0.
    services().endProgram(0);
}

void Frmbackup::onRestoreClick()
{
    if (m_copying)
        return;
    const QString source = Text2->text();
    if (source.trimmed().isEmpty()) {
        services().messageBox(this, BackupTexts::restorePathMissing(), BackupTexts::errorTitle(),
                              DesktopServices::Icon::Warning, DesktopServices::Buttons::Ok);
        return;
    }
    // The data in place now is kept beside the backups, dated like one, before it is replaced.
    const QString safetyCopy = Backup::unusedPath(
        m_context.backupFolder(),
        Backup::safetyCopyName(PersianDate(QDate::currentDate(), 4),
                               Backup::clockText(QTime::currentTime())));
    // restoreReplaces carries a %1 placeholder, which is filled with the safety copy's path in
    // native separators.
    const QString question = BackupTexts::restoreReplaces().arg(QDir::toNativeSeparators(safetyCopy))
        + QLatin1Char('\n') + BackupTexts::restoreQuestion();
    // Anything other than Yes shows the refusal message; neither the data nor the safety copy is
    // touched.
    if (services().messageBox(this, question, AppContext::programTitle(),
                              DesktopServices::Icon::None, DesktopServices::Buttons::YesNo)
        != DesktopServices::Answer::Yes) {
        services().messageBox(this, BackupTexts::restoreRefused(), AppContext::programTitle(),
                              DesktopServices::Icon::None, DesktopServices::Buttons::Ok);
        return;
    }
    runRestore(source, safetyCopy);
}

void Frmbackup::runRestore(const QString& source, const QString& safetyCopy)
{
    setCopying(true);
    Backup::CopyReport report;
    // The backup folder is created first, because the safety copy is written into it during the
    // restore.
    QDir().mkpath(QFileInfo(safetyCopy).absolutePath());
    const QString fault = DataBackup::of(m_context)->restore(source, &report, safetyCopy);
    setCopying(false);
    if (!fault.isEmpty()) {
        // A refused file is the copy's failure; anything else (the database busy, its lock not
        // granted, the move refused) may be another window holding on to the database.
        if (report.sourceRefused)
            showRestoreFailure(services(), this, fault);
        else
            showRestoreOtherFailure(services(), this, fault);
        afterFailedCopy();
        return;
    }
    services().messageBox(this, BackupTexts::restoreDone(), AppContext::programTitle(),
                          DesktopServices::Icon::None, DesktopServices::Buttons::Ok);
    services().endProgram(0);
}

void Frmbackup::setCopying(bool copying)
{
    m_copying = copying;
    // Only the path choosers and the two action buttons are disabled. Command1 stays active, and a
    // close it requests is put off by closeEvent.
    for (QWidget* control : {static_cast<QWidget*>(b1), static_cast<QWidget*>(b2),
                             static_cast<QWidget*>(VisualButtonEx2),
                             static_cast<QWidget*>(VisualButtonEx3)})
        control->setEnabled(!copying);
}

// A close asked for while the copy ran is carried out once the copy is over.
void Frmbackup::afterFailedCopy()
{
    // close() passes through closeEvent again; m_copying is false by now, so the close is accepted
    // and the program ends.
    if (m_closeAfterCopy)
        close();
}

void Frmbackup::closeEvent(QCloseEvent* event)
{
    // The copy runs inside a handler of this window; the window must outlive it.
    if (m_copying) {
        m_closeAfterCopy = true;
        // An ignored close keeps the window, and its handler's stack, alive until the copy
        // returns.
        event->ignore();
        return;
    }
    event->accept();
    // Any close accepted here, whether from Command1 or the title bar, ends the whole program.
    m_context.services().endProgram(0);
}
