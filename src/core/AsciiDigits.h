#pragma once

#include <QChar>
#include <QString>

// A Persian keyboard types the Extended Arabic-Indic digits (U+06F0..U+06F9), some layouts the
// Arabic-Indic ones (U+0660..U+0669). Every number or code the program is given is read and
// stored in ASCII digits, as its files have always held them.

// The ASCII digit a Persian, Arabic-Indic or ASCII digit stands for; any other character as it is.
QChar asciiDigit(QChar ch);

// The text with every Persian and Arabic-Indic digit replaced by its ASCII digit; nothing else
// changes ("۲۷" -> "27", "A۱٢" -> "A12").
QString asciiDigits(const QString& text);
