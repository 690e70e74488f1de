#pragma once

#include <QDate>
#include <QString>

// Persian solar date text, counted in whole days from 21 March 1953 (1 Farvardin 1332).
// Formats: 0 "1399/05/11", 1 "11 مرداد 1399", 2 "شنبه 1399/5/11", 3 "شنبه 11 مرداد 1399",
// 4 "1399.5.11"; any other format, or a date before the epoch, gives empty text.
QString PersianDate(const QDate& date, int format = 0);
QString PersianDate(const QDateTime& dateTime, int format = 0);
bool PersianLeapYear(int year);
