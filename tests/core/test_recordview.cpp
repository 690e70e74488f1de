// Record views over a real main database file: filters, re-reads, appends, refused codes,
// stored order and values that look like SQL.
#include "Database.h"
#include "RecordView.h"
#include "TestMainDatabase.h"

#include <QTest>

// Each slot builds its own TestMainDatabase folder, so no rows or views carry over between slots.
class TestRecordView : public QObject
{
    Q_OBJECT

private slots:
    void namesAndValuesIgnoreLetterCase()
    {
        TestMainDatabase folder;
        folder.addSubject("a7", {{"FName", "Ali"}});
        RecordView view(folder.path(), "ide");
        view.open();
        // The stored code is "a7", yet a filter on 'A7' finds it. Field names and values in a
        // filter are matched without letter case.
        view.setFilter("code='A7'");
        QCOMPARE(view.rowCount(), 1);
        view.setFilter("fname='ALI'");
        // The value comes back in its stored case, "Ali", even though the filter and the field
        // name were written in capitals.
        QCOMPARE(view.text("FNAME"), QString("Ali"));
    }

    void valuesThatLookLikeSql_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("apostrophe") << "O'Brien";
        QTest::newRow("double quote") << "say \"hi\"";
        QTest::newRow("semicolon") << "a; DROP TABLE IDE; --";
        QTest::newRow("always true") << "x' OR '1'='1";
        QTest::newRow("persian") << "علي";
    }

    // The filter is built by plain concatenation, so the apostrophe row puts a quote inside the
    // quoted value. One match with Code 1 shows the view still reads the whole text as one value.
    void valuesThatLookLikeSql()
    {
        QFETCH(QString, name);
        TestMainDatabase folder;
        folder.addSubject("1", {{"LName", name}});
        folder.addSubject("2", {{"LName", "Other"}});
        RecordView view(folder.path(), "IDE");
        view.open();
        view.setFilter("LName='" + name + "'");
        QCOMPARE(view.rowCount(), 1);
        QCOMPARE(view.text("Code"), QString("1"));
        view.setField("FName", name);
        QVERIFY(view.commit());
        // A count of 2 shows the semicolon row neither dropped nor added a table row. Reading
        // FName back equal to the name shows the commit stored the text unchanged.
        QCOMPARE(folder.scalar("SELECT count(*) FROM IDE").toInt(), 2);
        QCOMPARE(folder.scalar("SELECT FName FROM IDE WHERE Code='1'").toString(), name);
    }

    void appendThenRereadLeavesTableUnchanged()
    {
        TestMainDatabase folder;
        folder.addSubject("1");
        RecordView view(folder.path(), "Answer");
        view.open();
        // append adds a pending row that rowCount already counts (2 rows) before anything is
        // stored. reread drops it again, and the table never held it.
        view.append();
        view.setField("Code", "2");
        QCOMPARE(view.rowCount(), 2);
        view.reread();
        QCOMPARE(view.rowCount(), 1);
        QCOMPARE(folder.scalar("SELECT count(*) FROM Answer").toInt(), 1);
    }

    void usedCodeIsRefusedAndStoresNothing()
    {
        TestMainDatabase folder;
        folder.addSubject("5", {{"FName", "First"}});
        RecordView view(folder.path(), "IDE");
        view.open();
        view.append();
        view.setField("Code", "5");
        view.setField("FName", "Second");
        // Code 5 is already used, so commit returns false, sets lastError and stores nothing. The
        // first row keeps FName "First".
        QVERIFY(!view.commit());
        QVERIFY(!view.lastError().isEmpty());
        QCOMPARE(folder.scalar("SELECT count(*) FROM IDE").toInt(), 1);
        QCOMPARE(folder.scalar("SELECT FName FROM IDE").toString(), QString("First"));
        // The pending row is kept: a new code lets the same row in.
        view.setField("Code", "6");
        QVERIFY(view.commit());
        QCOMPARE(folder.scalar("SELECT FName FROM IDE WHERE Code='6'").toString(),
                 QString("Second"));
    }

    // A value for a field the table lacks is never dropped in silence: the commit fails and
    // names the field, for a new row and an edited one, and stores nothing.
    void unknownFieldFailsTheCommit_data()
    {
        QTest::addColumn<bool>("newRow");
        QTest::newRow("new row") << true;
        QTest::newRow("edited row") << false;
    }
    void unknownFieldFailsTheCommit()
    {
        QFETCH(bool, newRow);
        TestMainDatabase folder;
        folder.addSubject("1", {{"FName", "Ali"}});
        RecordView view(folder.path(), "IDE");
        QVERIFY(view.open());
        if (newRow) {
            view.append();
            view.setField("Code", "2");
        }
        view.setField("FName", "Sara");
        // Nickname is not a column of IDE. This value makes the commit fail, whether the row is
        // new or edited.
        view.setField("Nickname", "Sassy");
        QVERIFY(!view.commit());
        QVERIFY2(view.lastError().contains("Nickname"), qPrintable(view.lastError()));
        // group_concat of Code||FName is "1Ali" only when the original row alone remains
        // unchanged. A stored new row would add "2Sara", and an edit would give "1Sara".
        QCOMPARE(folder.scalar("SELECT group_concat(Code || FName) FROM IDE").toString(),
                 QString("1Ali"));
        // A re-read drops the refused edits; the view works on.
        view.reread();
        // After the re-read, the current row is the code-1 row again, so this edit and commit
        // apply to it.
        view.setField("FName", "Reza");
        QVERIFY(view.commit());
        QCOMPARE(folder.scalar("SELECT FName FROM IDE").toString(), QString("Reza"));
    }

    void rowsComeInStoredOrderAndOtherViewsAppearAfterReread()
    {
        TestMainDatabase folder;
        // Inserted as 30, 4, 100. Sorting as text would give 100, 30, 4, and sorting as numbers
        // would give 4, 30, 100, so the expected order shows rows() keeps insertion order.
        for (const char* code : {"30", "4", "100"})
            folder.addSubject(code);
        RecordView first(folder.path(), "IDE");
        RecordView second(folder.path(), "IDE");
        first.open();
        second.open();
        QStringList order;
        for (const QVariantMap& row : first.rows())
            order << row.value("Code").toString();
        QCOMPARE(order, QStringList({"30", "4", "100"}));
        first.moveLast();
        QCOMPARE(first.text("Code"), QString("100"));

        second.append();
        second.setField("Code", "7");
        QVERIFY(second.commit());
        // The first view still shows 3 rows after the second view commits. A view keeps what it
        // read until reread is called.
        QCOMPARE(first.rowCount(), 3);
        first.reread();
        QCOMPARE(first.rowCount(), 4);
        first.moveLast();
        QCOMPARE(first.text("Code"), QString("7"));
    }

    void transactionKeepsTwoWritesTogether()
    {
        TestMainDatabase folder;
        folder.addSubject("9");
        const QString db = folder.path();
        RecordView ide(db, "IDE");
        RecordView answer(db, "Answer");
        ide.open();
        answer.open();
        {
            // Both views name the same file as the transaction, so their commits join it. Leaving
            // the block without success undoes the already committed code-10 row too, which leaves
            // IDE at the single row from addSubject.
            Database::Transaction tx(db);
            ide.append();
            ide.setField("Code", "10");
            QVERIFY(ide.commit());
            answer.append();
            answer.setField("Code", "9"); // used: refused
            QVERIFY(!answer.commit());
        } // rolled back
        QCOMPARE(folder.scalar("SELECT count(*) FROM IDE").toInt(), 1);
        // addSubject put one row in Answer as well, and it is still the only one.
        QCOMPARE(folder.scalar("SELECT count(*) FROM Answer").toInt(), 1);
    }

    void deleteRemovesOnlyTheCurrentRow()
    {
        TestMainDatabase folder;
        folder.addSubject("1");
        folder.addSubject("2");
        RecordView view(folder.path(), "IDE");
        view.open();
        // The filter makes the code-2 row current, and deleteCurrent removes just that row,
        // leaving "1".
        view.setFilter("Code='2'");
        QVERIFY(view.deleteCurrent());
        QCOMPARE(folder.scalar("SELECT group_concat(Code) FROM IDE").toString(), QString("1"));
    }
};

QTEST_MAIN(TestRecordView)
#include "test_recordview.moc"
