/*
 * These tests check the text that PersianDate makes from a Gregorian date, with a format number
 * choosing the layout, and check PersianLeapYear. knownDates is data-driven: each row pairs a
 * QDate and a format with the exact string expected, and QTest runs the check once per row. The
 * rows cover the first convertible day, the change from 31-day to 30-day months, and year ends in
 * leap and common years. They also cover format numbers outside those shown to work and a date
 * before the first day, both of which give an empty string. timeOfDayIsIgnored checks that the
 * QDateTime overload uses only the date.
 */
#include "PersianDate.h"

#include <QDateTime>
#include <QTest>

class TestPersianDate : public QObject
{
    Q_OBJECT

private slots:
    void knownDates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("expected");
        // 21 March 1953 is 1332/01/01, the earliest day in these rows that gives text. The day
        // before it gives an empty string.
        QTest::newRow("epoch") << QDate(1953, 3, 21) << 0 << "1332/01/01";
        QTest::newRow("epoch, format 3") << QDate(1953, 3, 21) << 3
                                         << QStringLiteral("شنبه 1 فروردين 1332");
        // The sixth month still has 31 days, so 22 September 2017 is 1396/06/31 and the next day
        // opens the seventh month at 1396/07/01.
        QTest::newRow("last 31-day month day") << QDate(2017, 9, 22) << 0 << "1396/06/31";
        QTest::newRow("first 30-day month day") << QDate(2017, 9, 23) << 0 << "1396/07/01";
        QTest::newRow("leap 1399 ends on 30") << QDate(2021, 3, 20) << 0 << "1399/12/30";
        QTest::newRow("1400 begins") << QDate(2021, 3, 21) << 0 << "1400/01/01";
        QTest::newRow("1400 begins, format 2") << QDate(2021, 3, 21) << 2
                                               << QStringLiteral("يکشنبه 1400/1/1");
        // 1402 ends on 29 (365 days), and the span from 21 March 2023 takes in 29 February 2024.
        // So 1403 begins on 20 March instead of 21 March.
        QTest::newRow("1403 begins a day early") << QDate(2024, 3, 20) << 0 << "1403/01/01";
        QTest::newRow("leap 1403 ends on 30") << QDate(2025, 3, 20) << 0 << "1403/12/30";
        QTest::newRow("1404 begins") << QDate(2025, 3, 21) << 0 << "1404/01/01";
        QTest::newRow("1401 ends on 29") << QDate(2023, 3, 20) << 0 << "1401/12/29";
        QTest::newRow("1402 begins") << QDate(2023, 3, 21) << 0 << "1402/01/01";
        // Year ends in the two 32-year blocks where the leap years fall every fourth year from
        // an even year (1342 ... 1372, 1408 ... 1436), checked against Borkowski's break-year
        // calendar (an independent computation).
        QTest::newRow("1342 ends on 30") << QDate(1964, 3, 20) << 0 << "1342/12/30";
        QTest::newRow("1372 ends on 29") << QDate(1994, 3, 20) << 0 << "1372/12/29";
        // 20 March 2028 is already 1407/01/01, so 1406 ended on 19 March.
        QTest::newRow("1406 ends, 1407 begins") << QDate(2028, 3, 20) << 0 << "1407/01/01";
        QTest::newRow("1408 ends on 30") << QDate(2030, 3, 20) << 0 << "1408/12/30";
        QTest::newRow("1436 ends on 30") << QDate(2058, 3, 20) << 0 << "1436/12/30";
        QTest::newRow("format 0") << QDate(2020, 8, 1) << 0 << "1399/05/11";
        QTest::newRow("format 1") << QDate(2020, 8, 1) << 1 << QStringLiteral("11 مرداد 1399");
        QTest::newRow("format 2") << QDate(2020, 8, 1) << 2 << QStringLiteral("شنبه 1399/5/11");
        QTest::newRow("format 3") << QDate(2020, 8, 1) << 3
                                  << QStringLiteral("شنبه 11 مرداد 1399");
        QTest::newRow("format 4") << QDate(2020, 8, 1) << 4 << "1399.5.11";
        // Formats 5 and -1 both give an empty string, not a fallback layout.
        QTest::newRow("format 5") << QDate(2020, 8, 1) << 5 << "";
        QTest::newRow("format -1") << QDate(2020, 8, 1) << -1 << "";
        QTest::newRow("before the epoch") << QDate(1953, 3, 20) << 0 << "";
    }

    void knownDates()
    {
        QFETCH(QDate, date);
        QFETCH(int, format);
        QFETCH(QString, expected);
        QCOMPARE(PersianDate(date, format), expected);
    }

    void timeOfDayIsIgnored()
    {
        const QDateTime lateEvening(QDate(2017, 9, 22), QTime(23, 59, 59));
        // A time one second before midnight still converts the same day, 1396/06/31. If the time
        // moved the day forward, the result would be 1396/07/01.
        QCOMPARE(PersianDate(lateEvening), QString("1396/06/31"));
    }

    void leapYearRuleMarks1437()
    {
        // These agree with the year-end rows: 1403 ends on its 30th day and counts as leap, while
        // 1404 does not.
        QVERIFY(PersianLeapYear(1403));
        QVERIFY(!PersianLeapYear(1404));
        QVERIFY(PersianLeapYear(1437));
    }
};

QTEST_MAIN(TestPersianDate)
#include "test_persiandate.moc"
