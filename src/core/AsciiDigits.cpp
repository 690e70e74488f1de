/*
 * Converts each Persian and Arabic-Indic digit to its ASCII digit and leaves every other character
 * unchanged.
 */
#include "AsciiDigits.h"

QChar asciiDigit(QChar ch)
{
    const char16_t code = ch.unicode();
    if (code >= 0x06F0 && code <= 0x06F9)
        return QChar(u'0' + (code - 0x06F0));
    if (code >= 0x0660 && code <= 0x0669)
        return QChar(u'0' + (code - 0x0660));
    return ch;
}

QString asciiDigits(const QString& text)
{
    QString out = text;
    for (QChar& ch : out)
        ch = asciiDigit(ch);
    return out;
}
