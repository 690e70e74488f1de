/*
 * Checks the Keying answer encoding with Qt Test: StoreChoice turns an option into a stored digit
 * according to the item counter, ShowChoice maps that digit back, and classifyCounter with
 * counterValue sorts counter strings into CounterStep kinds and numbers. The `_data` slots build
 * tables whose columns the matching test slots read back by name with QFETCH.
 */
#include "Keying.h"

#include <QTest>

using Keying::CounterStep;
// Registering CounterStep as a metatype lets it serve as a QTest column type and be read with
// QFETCH.
Q_DECLARE_METATYPE(Keying::CounterStep)

class TestKeying : public QObject
{
    Q_OBJECT

private slots:
    // Every item against every option: 16 and 24 store 1..7, all others 7..1, and showing a
    // stored answer selects the option that stored it.
    void keysEveryItem()
    {
        for (int item = 1; item <= Keying::itemCount; ++item) {
            // Only these two items keep the option number as stored; every other item stores its
            // mirror.
            const bool reversed = item == 16 || item == 24;
            const QString counter = QString::number(item);
            for (int option = 1; option <= Keying::optionCount; ++option) {
                const QString stored = Keying::StoreChoice(option, counter);
                // For example, option 2 on item 5 stores "6", while on item 16 it stores "2".
                QCOMPARE(stored, QString::number(reversed ? option : 8 - option));
                // Round trip: showing what was just stored must give back the same option for
                // every item.
                QCOMPARE(Keying::ShowChoice(stored, counter), option);
            }
        }
    }

    void showChoiceEdges_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<int>("option");
        // An empty answer yields the clearAll sentinel, not an option number.
        QTest::newRow("unanswered clears") << "" << "5" << Keying::clearAll;
        // Digits outside 1..7 yield leaveAsIs, for reversed and ordinary items alike.
        QTest::newRow("no option has 9") << "9" << "5" << Keying::leaveAsIs;
        QTest::newRow("no option has 0") << "0" << "16" << Keying::leaveAsIs;
        // The counter is compared by its number, so "016" is still reversed and "7" shows as
        // option 7 rather than 1.
        QTest::newRow("counter 016 is item 16") << "7" << "016" << 7;
        // Counter 0 is not reversed, so "7" maps to 8 - 7 = 1.
        QTest::newRow("rest value keys as ordinary") << "7" << "0" << 1;
    }
    void showChoiceEdges()
    {
        QFETCH(QString, answer);
        QFETCH(QString, counter);
        QFETCH(int, option);
        QCOMPARE(Keying::ShowChoice(answer, counter), option);
    }

    void classifiesCounter_data()
    {
        QTest::addColumn<QString>("counter");
        QTest::addColumn<CounterStep>("step");
        QTest::addColumn<int>("item");
        QTest::newRow("empty") << "" << CounterStep::Restart << 0;
        QTest::newRow("-1") << "-1" << CounterStep::BelowStart << -1;
        QTest::newRow("0") << "0" << CounterStep::Rest << 0;
        QTest::newRow("1") << "1" << CounterStep::Item << 1;
        QTest::newRow("31") << "31" << CounterStep::Item << 31;
        QTest::newRow("32") << "32" << CounterStep::PastEnd << 32;
        QTest::newRow("45") << "45" << CounterStep::PastEnd << 45;
        QTest::newRow("07") << "07" << CounterStep::Item << 7;
        QTest::newRow("no number") << "x" << CounterStep::Rest << 0;
        // A value too large for an int still counts as past the end, and its number is held at
        // 1000000.
        QTest::newRow("huge") << "99999999999999999999" << CounterStep::PastEnd << 1000000;
    }
    void classifiesCounter()
    {
        QFETCH(QString, counter);
        QFETCH(CounterStep, step);
        QFETCH(int, item);
        QCOMPARE(Keying::classifyCounter(counter), step);
        QCOMPARE(Keying::counterValue(counter), item);
    }
};

QTEST_MAIN(TestKeying)
#include "test_keying.moc"
