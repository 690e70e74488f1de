// The one conversion of Persian and Arabic-Indic digits that every number and code input uses.
#include "AsciiDigits.h"

#include <QTest>

class TestAsciiDigits : public QObject
{
    Q_OBJECT
private slots:
    void convertsDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ascii");
        QTest::newRow("Persian 0-9") << QStringLiteral("۰۱۲۳۴۵۶۷۸۹") << "0123456789";
        QTest::newRow("Arabic-Indic 0-9") << QStringLiteral("٠١٢٣٤٥٦٧٨٩") << "0123456789";
        QTest::newRow("ASCII unchanged") << "0123456789" << "0123456789";
        QTest::newRow("mixed with letters and blanks")
            << QStringLiteral(" A۱٢b ") << " A12b ";
        // The code points just outside both ranges are not digits and stay as they are.
        QTest::newRow("neighbours of the ranges")
            << QString::fromUtf16(u"\u065F\u066A\u06EF\u06FA")
            << QString::fromUtf16(u"\u065F\u066A\u06EF\u06FA");
        QTest::newRow("other scripts' digits stay") << QStringLiteral("५") << QStringLiteral("५");
        QTest::newRow("empty") << "" << "";
    }
    void convertsDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, ascii);
        QCOMPARE(asciiDigits(typed), ascii);
    }
};

QTEST_MAIN(TestAsciiDigits)
#include "test_asciidigits.moc"
