#include "Scoring.h"
#include "ScoringTexts.h"

#include <QSet>
#include <QTest>

// The six subscale sums and the list of missing items, without a window.
class TestScoring : public QObject
{
    Q_OBJECT
private slots:
    void everyItemBelongsToExactlyOneSubscale();
    void sums_data();
    void sums();
    void missingItems_data();
    void missingItems();
};

namespace {
// Answers as the test run keys them: one step for every item.
QStringList keyed(int value, int reversedValue)
{
    QStringList answers;
    for (int item = 1; item <= 31; ++item)
        answers << QString::number(item == 16 || item == 24 ? reversedValue : value);
    return answers;
}
} // namespace

void TestScoring::everyItemBelongsToExactlyOneSubscale()
{
    QList<int> all;
    for (const Scoring::Subscale& subscale : Scoring::subscales())
        all << subscale.items;
    QCOMPARE(all.size(), 31);
    QCOMPARE(QSet<int>(all.begin(), all.end()).size(), 31);
}

void TestScoring::sums_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("strongly agree throughout")
        << keyed(7, 1) << QStringList{"63", "42", "42", "16", "21", "21"};
    QTest::newRow("middle step throughout")
        << keyed(4, 4) << QStringList{"36", "24", "24", "16", "12", "12"};
    QStringList mixed = keyed(1, 7);
    mixed[1] = "5";     // item 2, eshgh
    mixed[0] = "3abc";  // item 1, khoshbavari: the leading number counts
    QTest::newRow("mixed with a leading-number text")
        << mixed << QStringList{"13", "6", "6", "16", "3", "5"};
    // Item n stores n: an item counted in the wrong subscale changes two sums. The expected
    // sums add up the items listed for each subscale by hand (eshgh 2+3+6+11+17+18+25+26+29).
    QStringList own;
    for (int item = 1; item <= 31; ++item)
        own << QString::number(item);
    QTest::newRow("each item its own value")
        << own << QStringList{"137", "103", "97", "79", "60", "20"};
}

void TestScoring::sums()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, expected);
    QCOMPARE(Scoring::scores(answers), expected);
}

void TestScoring::missingItems_data()
{
    QTest::addColumn<QList<int>>("empty");
    QTest::addColumn<QString>("list");
    QTest::newRow("none") << QList<int>{} << QString();
    QTest::newRow("items 3 and 17") << QList<int>{3, 17} << QString(" 3   17  ");
    QTest::newRow("first and last") << QList<int>{1, 31} << QString(" 1   31  ");
}

void TestScoring::missingItems()
{
    QFETCH(QList<int>, empty);
    QFETCH(QString, list);
    QStringList answers = keyed(4, 4);
    for (int item : empty)
        answers[item - 1].clear();
    QCOMPARE(Scoring::missingItemsList(answers), list);
    if (!list.isEmpty())
        QCOMPARE(Scoring::missingItemsMessage(list),
                 ScoringTexts::missingItems() + "\r\n\r\n" + list);
}

QTEST_APPLESS_MAIN(TestScoring)
#include "test_Scoring.moc"
