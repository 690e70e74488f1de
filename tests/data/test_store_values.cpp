// The store's values and the questionnaire's definition, which every back end and window
// shares.
#include "Questionnaire.h"
#include "Store.h"

#include <QSet>
#include <QTest>

// Checks the questionnaire's definition and the plain value types directly, with no store or back
// end behind them.
class StoreValuesTest : public QObject
{
    Q_OBJECT
private slots:
    // Gathering the items of every subscale and sorting them must give exactly 1 to itemCount, so
    // an item listed twice makes the list too long and an item left out leaves a gap.
    void everyItemBelongsToExactlyOneSubscale()
    {
        QList<int> seen;
        for (const Questionnaire::Subscale& subscale : Questionnaire::subscales())
            seen += subscale.items;
        std::sort(seen.begin(), seen.end());
        QList<int> all;
        for (int item = 1; item <= Questionnaire::itemCount; ++item)
            all << item;
        QCOMPARE(seen, all);
        QCOMPARE(Questionnaire::subscales().size(), Questionnaire::subscaleCount);
    }

    void exportHeaderNamesEachFieldOnce()
    {
        const QStringList header = exportHeader();
        // Ten particulars, then one column per subscale sum and one per item; the set below
        // catches any name used twice.
        QCOMPARE(header.size(), 10 + Questionnaire::subscaleCount + Questionnaire::itemCount);
        QCOMPARE(QSet<QString>(header.begin(), header.end()).size(), header.size());
        QCOMPARE(header.mid(0, 10),
                 (QStringList{"Code", "FName", "LName", "Sen", "Jens", "Taahol", "Tahsil",
                              "Group", "Date", "Time"}));
        QCOMPARE(header.last(), QStringLiteral("31"));
    }

    void missingItemsAreTheUnanswered()
    {
        Answers answers;
        for (int item = 1; item <= Questionnaire::itemCount; ++item)
            answers.set(item, item % 7 + 1);
        QVERIFY(answers.missingItems().isEmpty());
        // Setting 0 unanswers an item, and missingItems lists the unanswered items in ascending
        // order.
        answers.set(1, 0);
        answers.set(31, 0);
        QCOMPARE(answers.missingItems(), (QList<int>{1, 31}));
    }
};

QTEST_GUILESS_MAIN(StoreValuesTest)
#include "test_store_values.moc"
