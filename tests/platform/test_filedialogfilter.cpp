// File dialog filters handed over as "description|pattern" become Qt's
// "description (patterns)" form, so the dialog lists the files the pattern names.
#include "FileDialogFilter.h"

#include <QTest>

class TestFileDialogFilter : public QObject
{
    Q_OBJECT

private slots:
    void becomesQtForm_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        // The trailing space of the description is dropped before the pattern list is added.
        QTest::newRow("backup files") << QStringLiteral("Database Backup |*.mdbB")
                                      << QStringLiteral("Database Backup (*.mdbB)");
        // Semicolons between patterns become spaces, the closing bar is ignored, and the
        // description's own parenthesised list is replaced rather than doubled.
        QTest::newRow("several patterns, closing bar")
            << QStringLiteral("Pictures (*.bmp;*.ico;*.jpg;*.gif)|*.bmp;*.ico;*.jpg;*.gif|")
            << QStringLiteral("Pictures (*.bmp *.ico *.jpg *.gif)");
        QTest::newRow("two entries") << QStringLiteral("Text|*.txt|All|*.*")
                                     << QStringLiteral("Text (*.txt);;All (*.*)");
        // With no description, the pattern itself stands as the description.
        QTest::newRow("no description") << QStringLiteral("|*.pdf")
                                        << QStringLiteral("*.pdf (*.pdf)");
        // Text without a bar passes through unchanged.
        QTest::newRow("already Qt form") << QStringLiteral("PDF (*.pdf)")
                                         << QStringLiteral("PDF (*.pdf)");
        QTest::newRow("empty") << QString() << QString();
    }

    void becomesQtForm()
    {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(FileDialogFilter::toQt(filter), expected);
    }
};

// Only strings are converted, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestFileDialogFilter)
#include "test_filedialogfilter.moc"
