// The directory's subject list read page by page from a real database file.
#include "Store.h"
#include "SubjectList.h"
#include "TestProgramFolder.h"

#include <QTest>

Q_DECLARE_METATYPE(SubjectFilter)

class TestSubjectList : public QObject
{
    Q_OBJECT

private slots:
    // 600 subjects, every third one in group B (200 rows): both lists cross page bounds.
    void readsPageByPage_data()
    {
        QTest::addColumn<SubjectFilter>("filter");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("step"); // codes are 1, 1 + step, ...
        QTest::newRow("every row") << SubjectFilter::everyone() << 600 << 1;
        QTest::newRow("group b, any letter case")
            << SubjectFilter::by(SubjectField::Group, "b") << 200 << 3;
    }

    void readsPageByPage()
    {
        QFETCH(SubjectFilter, filter);
        QFETCH(int, total);
        QFETCH(int, step);

        TestProgramFolder folder;
        folder.exec("BEGIN");
        for (int i = 1; i <= 600; ++i)
            folder.addSubject(QString::number(i),
                              {{"FName", "n"}, {"Group", i % 3 == 1 ? "B" : "A"}});
        folder.exec("COMMIT");

        SubjectList list(folder.context().store());
        QVERIFY(filter.all ? list.reread() : list.setFilter(filter.field, filter.value));
        QCOMPARE(list.rowCount(), qMin(total, int(SubjectList::pageSize)));
        while (list.canFetchMore())
            list.fetchMore();
        QCOMPARE(list.rowCount(), total);
        for (int row = 0; row < total; ++row)
            QCOMPARE(list.text(row, SubjectList::CodeColumn), QString::number(1 + row * step));
        // A filter is kept by a refresh and dropped by a re-read.
        QVERIFY(list.refresh());
        QCOMPARE(list.isFiltered(), !filter.all);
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
        SubjectList list(folder.context().store());
        QVERIFY(list.reread());
        QCOMPARE(list.rowCount(), 2);
        const QStringList expected[] = {{"7", first, last, QStringLiteral("گروه ۱")},
                                        {"8", "", "x", ""}};
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < SubjectList::ColumnCount; ++column)
                QCOMPARE(list.text(row, SubjectList::Column(column)), expected[row].at(column));
        QVERIFY(list.setFilter(SubjectField::LastName, last));
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.data(list.index(0, SubjectList::FNameColumn)).toString(), first);
    }

    // A list the store cannot read is empty and asks for no further page; it says why.
    void aFailedReadEndsTheList()
    {
        TestProgramFolder folder;
        folder.addSubject("1", {{"FName", "a"}});
        SubjectList list(folder.context().store());
        QVERIFY(list.reread());
        QCOMPARE(list.rowCount(), 1);
        folder.exec("ALTER TABLE IDE RENAME TO Gone");
        QVERIFY(!list.refresh());
        QVERIFY(list.lastError().failed());
        QCOMPARE(list.rowCount(), 0);
        QVERIFY(!list.canFetchMore());
    }
};

QTEST_MAIN(TestSubjectList)
#include "test_SubjectList.moc"
