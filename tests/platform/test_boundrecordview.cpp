// Record views bound to controls: bound boxes follow the current row, and the user's edits
// reach the file on commit or are dropped by a re-read.
#include "BoundRecordView.h"
#include "TestMainDatabase.h"

#include <QLineEdit>
#include <QTest>

class TestBoundRecordView : public QObject
{
    Q_OBJECT

private slots:
    // Typing into a box bound to a field the table lacks fails the next commit, naming the
    // field, instead of losing the text.
    void editOfAnUnknownFieldFailsTheCommit()
    {
        TestMainDatabase folder;
        folder.addSubject("1", {{"FName", "Ali"}});
        BoundRecordView view(folder.path(), "IDE");
        QVERIFY(view.open());
        QLineEdit box;
        view.bind(&box, "Nickname");
        box.setText("Sassy");
        QVERIFY(!view.commit());
        QVERIFY2(view.lastError().contains("Nickname"), qPrintable(view.lastError()));
        view.reread();
        QVERIFY(view.commit());
    }

    void filterNarrowsAndRereadRestores()
    {
        TestMainDatabase folder;
        folder.addSubject("1", {{"FName", "Ali"}, {"Group", "A"}});
        folder.addSubject("2", {{"FName", "Sara"}, {"Group", "B"}});
        folder.addSubject("3", {{"FName", "Reza"}, {"Group", "B"}});
        BoundRecordView view(folder.path(), "IDE");
        QVERIFY(view.open());
        QLineEdit name;
        view.bind(&name, "FName");
        QCOMPARE(view.rowCount(), 3);
        QCOMPARE(name.text(), QString("Ali"));

        view.setFilter("Group='B'");
        QCOMPARE(view.rowCount(), 2);
        QCOMPARE(name.text(), QString("Sara"));
        QVERIFY(view.moveNext());
        QCOMPARE(name.text(), QString("Reza"));
        QVERIFY(!view.moveNext());

        view.setFilter("Group='Z'");
        QCOMPARE(view.rowCount(), 0);
        QVERIFY(view.isEmpty());
        QCOMPARE(name.text(), QString());

        view.reread();
        QCOMPARE(view.rowCount(), 3);
        QCOMPARE(name.text(), QString("Ali"));
    }

    void boundEditsAreCommittedOrDropped()
    {
        TestMainDatabase folder;
        folder.addSubject("1", {{"FName", "Old"}});
        BoundRecordView view(folder.path(), "IDE");
        view.open();
        QLineEdit box;
        view.bind(&box, "FName");
        box.setText("New");
        view.reread();
        QCOMPARE(box.text(), QString("Old"));
        box.setText("New");
        QVERIFY(view.commit());
        QCOMPARE(folder.scalar("SELECT FName FROM IDE").toString(), QString("New"));
    }
};

QTEST_MAIN(TestBoundRecordView)
#include "test_boundrecordview.moc"
