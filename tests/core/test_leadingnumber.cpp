// The one number reader: theme numbers, version announcements and answer counters.
#include "LeadingNumber.h"

#include <QLocale>
#include <QTest>

class TestLeadingNumber : public QObject
{
    Q_OBJECT
private slots:
    // initTestCase sets a German default locale once for every row, so each row also checks that
    // reading ignores a locale that writes decimals with a comma.
    void initTestCase()
    {
        // A locale that writes decimals with a comma must not change how numbers read.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void readsLeadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("line break after") << "2.3\r\n" << 2.3;
        QTest::newRow("plain") << "2.2" << 2.2;
        QTest::newRow("two-digit minor") << "2.10" << 2.1;
        QTest::newRow("html") << "<html>" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks and letters") << "  2.5abc" << 2.5;
        QTest::newRow("tabs and line feeds") << "\t\n 3.1" << 3.1;
        // Reading stops at the second point, so only "2.3" counts. "2.10" reads as 2.1 because the
        // text is read as a decimal, not as a version with a minor part of ten.
        QTest::newRow("second point stops") << "2.3.1" << 2.3;
        // The comma ends the number like any other character, so "2,5" gives 2.0 even under the
        // German default.
        QTest::newRow("comma is no point") << "2,5" << 2.0;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("letters after a theme number") << "4abc" << 4.0;
        QTest::newRow("signs") << " -3" << -3.0;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("point at the end") << "5." << 5.0;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("Persian digits are no number") << "۳" << 0.0;
    }
    void readsLeadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        // QCOMPARE on doubles compares with a tolerance rather than bit for bit, so 2.3 read from
        // text matches the literal 2.3.
        QCOMPARE(leadingNumber(text), number);
    }
};

QTEST_APPLESS_MAIN(TestLeadingNumber)
#include "test_leadingnumber.moc"
