/*
 * Types each character as one click: printable ASCII by its key, anything else as an unknown key
 * carrying the character as text.
 */
#include "TypeText.h"

#include <QTest>

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128 && ch.isPrint())
            QTest::keyClick(widget, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
    }
}
