// The directory's subject list read page by page from a real database file.
#include "SubjectList.h"
#include "TestProgramFolder.h"

#include <QTest>

class TestSubjectList : public QObject
{
    Q_OBJECT

private slots:
    // 600 subjects, every third one in group B (200 rows): both lists cross page bounds.
    void readsPageByPage_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("step"); // codes are 1, 1 + step, ...
        QTest::newRow("every row") << "" << "" << 600 << 1;
        QTest::newRow("group b, any letter case") << "group" << "b" << 200 << 3;
    }

    void readsPageByPage()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, total);
        QFETCH(int, step);

        TestProgramFolder folder;
        folder.exec("BEGIN");
        for (int i = 1; i <= 600; ++i)
            folder.addSubject(QString::number(i),
                              {{"FName", "n"}, {"Group", i % 3 == 1 ? "B" : "A"}});
        folder.exec("COMMIT");

        SubjectList list(folder.context().mainDatabase());
        QVERIFY(field.isEmpty() ? list.reread() : list.setFilter(field, value));
        QCOMPARE(list.rowCount(), qMin(total, int(SubjectList::pageSize)));
        while (list.canFetchMore())
            list.fetchMore();
        QCOMPARE(list.rowCount(), total);
        for (int row = 0; row < total; ++row)
            QCOMPARE(list.text(row, SubjectList::CodeColumn), QString::number(1 + row * step));
        // A filter is kept by a refresh and dropped by a re-read.
        QVERIFY(list.refresh());
        QCOMPARE(list.isFiltered(), !field.isEmpty());
        QVERIFY(list.reread());
        QVERIFY(!list.isFiltered());
    }

    // Every cell comes back as stored: Persian names, an empty cell and a missing one, and
    // a filter on a Persian value.
    void cellsComeBackAsStored()
    {
        TestProgramFolder folder;
        const QString first = QStringLiteral("علی‌رضا");
        const QString last = QStringLiteral("کیانی");
        folder.addSubject("7", {{"FName", first}, {"LName", last}, {"Group", "گروه ۱"}});
        folder.addSubject("8", {{"FName", ""}, {"LName", "x"}});
        folder.exec("UPDATE IDE SET \"Group\" = NULL WHERE Code = '8'");
        SubjectList list(folder.context().mainDatabase());
        QVERIFY(list.reread());
        QCOMPARE(list.rowCount(), 2);
        const QStringList expected[] = {{"7", first, last, QStringLiteral("گروه ۱")},
                                        {"8", "", "x", ""}};
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < SubjectList::ColumnCount; ++column)
                QCOMPARE(list.text(row, SubjectList::Column(column)), expected[row].at(column));
        QVERIFY(list.setFilter("LName", last));
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.data(list.index(0, SubjectList::FNameColumn)).toString(), first);
    }

    void unknownFieldMatchesNothing()
    {
        TestProgramFolder folder;
        folder.addSubject("1", {{"FName", "a"}});
        SubjectList list(folder.context().mainDatabase());
        QVERIFY(list.reread());
        QVERIFY(!list.setFilter("Code\" OR 1=1 --", "x"));
        QCOMPARE(list.rowCount(), 0);
        QVERIFY(!list.canFetchMore());
        QVERIFY(!list.lastError().isEmpty());
    }
};

QTEST_MAIN(TestSubjectList)
#include "test_SubjectList.moc"
