/*
 * Implements the desktop services with Qt. Local helpers translate the services' icon, button-set
 * and answer values to and from QMessageBox values. The dialogs run modally through exec() or Qt's
 * static helpers. Each such call therefore returns only after the user, or a notice's timer,
 * closes the dialog.
 */
#include "QtDesktopServices.h"

#include "FileDialogFilter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace {

QMessageBox::Icon toQtIcon(DesktopServices::Icon icon)
{
    switch (icon) {
    case DesktopServices::Icon::Information: return QMessageBox::Information;
    case DesktopServices::Icon::Warning: return QMessageBox::Warning;
    case DesktopServices::Icon::Critical: return QMessageBox::Critical;
    case DesktopServices::Icon::Question: return QMessageBox::Question;
    case DesktopServices::Icon::None: break;
    }
    // Icon::None, and any value outside the enum, shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQtButtons(DesktopServices::Buttons buttons)
{
    switch (buttons) {
    case DesktopServices::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case DesktopServices::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case DesktopServices::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case DesktopServices::Buttons::Ok: break;
    }
    // Buttons::Ok, and any value outside the enum, gives a single OK button.
    return QMessageBox::Ok;
}

DesktopServices::Answer fromQtButton(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return DesktopServices::Answer::Cancel;
    case QMessageBox::Yes: return DesktopServices::Answer::Yes;
    case QMessageBox::No: return DesktopServices::Answer::No;
    // Any button other than Cancel, Yes or No maps to Answer::Ok.
    default: return DesktopServices::Answer::Ok;
    }
}

} // namespace

DesktopServices::Answer QtDesktopServices::messageBox(QWidget* owner, const QString& text,
                                                      const QString& title, Icon icon,
                                                      Buttons buttons)
{
    QMessageBox box(toQtIcon(icon), title, text, toQtButtons(buttons), owner);
    // exec() returns the pressed standard button's value, which is mapped back to an Answer.
    return fromQtButton(box.exec());
}

void QtDesktopServices::notice(QWidget* owner, const QString& text, int delayMs)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("پيام"), text, QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("Notice"));
    // The timer belongs to this box alone: it fires once and presses OK only if the box is
    // still open, so a notice confirmed early never closes a later one.
    QPointer<QMessageBox> guard(&box);
    // A precise timer keeps the delay close to delayMs. Because the box is its context, the timer
    // is dropped when the box is destroyed.
    QTimer::singleShot(delayMs, Qt::PreciseTimer, &box, [guard] {
        if (guard && guard->isVisible())
            guard->button(QMessageBox::Ok)->click();
    });
    // Blocks in a nested event loop until OK is pressed, by the user or by the timer.
    box.exec();
}

QString QtDesktopServices::inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                    const QString& defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, defaultText, &ok);
    // A cancelled dialog gives an empty string, the same result as confirming an empty entry.
    return ok ? text : QString();
}

QString QtDesktopServices::openFileName(QWidget* owner, const QString& title,
                                        const QString& filter, const QString& initialPath)
{
    // The filter is converted to Qt's form first. A cancelled dialog returns an empty string.
    return QFileDialog::getOpenFileName(owner, title, initialPath, FileDialogFilter::toQt(filter));
}

QString QtDesktopServices::saveFileName(QWidget* owner, const QString& title,
                                        const QString& filter, const QString& initialPath)
{
    // Overwriting is asked by the caller in its own words, so the dialog does not ask again.
    return QFileDialog::getSaveFileName(owner, title, initialPath, FileDialogFilter::toQt(filter),
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

bool QtDesktopServices::openUrl(const QString& url)
{
    // fromUserInput adds a scheme to a bare host name and turns a local path into a file URL.
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

bool QtDesktopServices::startProgram(const QString& path, const QStringList& arguments,
                                     WindowState)
{
    // A detached process has no window state to pass on this desktop; the program
    // shows itself as it chooses.
    return QProcess::startDetached(path, arguments);
}

void QtDesktopServices::beep()
{
    QApplication::beep();
}

void QtDesktopServices::endProgram(int exitCode)
{
    // The main event loop returns exitCode once control gets back to it, not at once.
    QCoreApplication::exit(exitCode);
}
