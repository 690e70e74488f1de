/*
 * Converts a Gregorian date by counting days from the epoch, subtracting whole Persian years of
 * 365 or 366 days, then splitting the rest into six 31-day months and six 30-day months, and
 * formatting year, month, day, month name and weekday as the format asks.
 */
#include "PersianDate.h"

#include <QDateTime>
#include <QStringList>

namespace {

const QDate PersianEpoch(1953, 3, 21);

const QStringList& monthNames()
{
    static const QStringList names = {
        QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"),
        QStringLiteral("تير"),     QStringLiteral("مرداد"),    QStringLiteral("شهريور"),
        QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
        QStringLiteral("دي"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};
    return names;
}

const QStringList& weekdayNames() // Sunday first
{
    static const QStringList names = {
        QStringLiteral("يکشنبه"),   QStringLiteral("دوشنبه"), QStringLiteral("سه شنبه"),
        QStringLiteral("چهارشنبه"), QStringLiteral("پنجشنبه"), QStringLiteral("جمعه"),
        QStringLiteral("شنبه")};
    return names;
}

} // namespace

// Leap years follow a 32-year cycle counted from 1309: for 1399, d is 90, r 26 and q 2, and 24
// divides by 4, so 1399 is leap; 1332 gives 23, not leap.
bool PersianLeapYear(int year)
{
    const int d = year - 1309;
    const int r = d % 32; // C++ truncates toward zero; the remainder takes the sign of d
    const int q = d / 32;
    return (r - q) % 4 == 0;
}

QString PersianDate(const QDate& date, int format)
{
    if (format < 0 || format > 4 || !date.isValid() || date < PersianEpoch)
        return QString();
    qint64 n = PersianEpoch.daysTo(date);
    int year = 1332;
    for (;;) {
        const int length = PersianLeapYear(year) ? 366 : 365;
        if (n - length < 0)
            break;
        n -= length;
        ++year;
    }
    int month;
    int day;
    // Day 185 of the year is the 31st of month 6; day 186 starts month 7 at rest 0; day 365 of a
    // leap year is the 30th of month 12.
    if (n <= 185) {
        month = int(n / 31) + 1;
        day = int(n % 31) + 1;
    } else {
        const qint64 rest = n - 186;
        month = int(rest / 30) + 7;
        day = int(rest % 30) + 1;
    }
    // Sunday's 7 becomes index 0, matching the name list.
    const QString weekday = weekdayNames().at(date.dayOfWeek() % 7); // Qt: Monday 1 .. Sunday 7
    const QString monthName = monthNames().at(month - 1);
    const QString y = QString::number(year);
    const QString m = QString::number(month);
    const QString d = QString::number(day);
    switch (format) {
    case 0:
        return y + '/' + m.rightJustified(2, '0') + '/' + d.rightJustified(2, '0');
    case 1:
        return d + ' ' + monthName + ' ' + y;
    case 2:
        return weekday + ' ' + y + '/' + m + '/' + d;
    case 3:
        return weekday + ' ' + d + ' ' + monthName + ' ' + y;
    default:
        return y + '.' + m + '.' + d;
    }
}

QString PersianDate(const QDateTime& dateTime, int format)
{
    return PersianDate(dateTime.date(), format);
}
