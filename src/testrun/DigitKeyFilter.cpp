/*
 * Judges which key presses a number box accepts: DigitKeyPasses rules on one press, and
 * DigitKeyFilter, installed through watch(), drops refused presses with a beep and a notice and
 * resends non-ASCII digits as ASCII ones.
 */
#include "DigitKeyFilter.h"

#include "AsciiDigits.h"
#include "DesktopServices.h"
#include "Notice.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

bool DigitKeyPasses(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    // Any press with Ctrl, Alt or Meta passes before its text is looked at, so shortcuts are never
    // judged as typing.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    const QString text = event.text();
    if (text.isEmpty())
        return true;
    if (text.size() != 1)
        return false;
    const QChar ch = asciiDigit(text.at(0));
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('\b')
        || ch == QLatin1Char('\r');
}

DigitKeyFilter::DigitKeyFilter(DesktopServices& services, QWidget* owner, const QString& notice,
                               QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_owner(owner)
    , m_notice(notice)
{
}

void DigitKeyFilter::watch(QWidget* box)
{
    box->installEventFilter(this);
}

bool DigitKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!DigitKeyPasses(key)) {
        m_services.beep();
        Notice(m_services, m_owner, m_notice);
        return true;
    }
    // A Persian or Arabic-Indic digit is typed into the box as the ASCII digit it stands for.
    const QString ascii = asciiDigits(key.text());
    if (ascii != key.text()) {
        // The key code follows the digit: for ascii "7", Qt::Key_0 + 7 gives Qt::Key_7.
        QKeyEvent retyped(QEvent::KeyPress, Qt::Key_0 + (ascii.at(0).unicode() - u'0'),
                          key.modifiers(), ascii, key.isAutoRepeat(), ushort(key.count()));
        // The retyped press comes through this filter again and, being ASCII, passes unchanged;
        // the original is swallowed, so the box gets the digit once.
        QCoreApplication::sendEvent(watched, &retyped);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
