#pragma once

#include <QString>

// The number at the start of a text, as every number field of the program reads it (a theme
// number, a version announcement, an answer counter): ASCII blanks (space, tab, line breaks)
// are skipped, then an optional sign, then digits with at most one "." up to the first other
// character. "." is always the decimal point, whatever the user's regional settings. A text
// that does not start with a number reads as 0 ("3abc" -> 3, "2.3.1" -> 2.3, "" -> 0).
double leadingNumber(const QString& text);
