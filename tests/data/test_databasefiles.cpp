// The database files of a program folder: created fresh with the shipped contents, and
// never overwritten when they exist but cannot be used.
#include "AppContext.h"
#include "Database.h"
#include "DatabaseFiles.h"
#include "ScriptedDesktopServices.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
QVariant scalar(const QString& file, const QString& sql)
{
    QSqlQuery query(Database::connection(file));
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
} // namespace

class TestDatabaseFiles : public QObject
{
    Q_OBJECT

private slots:
    void missingFilesAreCreatedWithShippedContents()
    {
        QTemporaryDir dir;
        ScriptedDesktopServices services;
        AppContext context(services, dir.path());
        QCOMPARE(DatabaseFiles::prepare(context), QString());
        const QString main = context.mainDatabase();
        QCOMPARE(scalar(main, "SELECT count(*) FROM QU").toInt(), 31);
        QCOMPARE(scalar(main, "SELECT count(DISTINCT ID) FROM QU WHERE QUs <> ''").toInt(), 31);
        QCOMPARE(scalar(main, "SELECT TH FROM Theme").toString(), QString("1"));
        QCOMPARE(scalar(main, "SELECT count(*) FROM Theme").toInt(), 1);
        QCOMPARE(scalar(main, "PRAGMA journal_mode").toString(), QString("delete"));
        QCOMPARE(scalar(context.settingsDatabase(), "SELECT check1 FROM Theme").toInt(), 0);
        QCOMPARE(scalar(context.logoDatabase(), "SELECT count(*) FROM Test").toInt(), 0);
        Database::close(main);
        Database::close(context.settingsDatabase());
        Database::close(context.logoDatabase());
        // A second start finds them usable and changes nothing.
        const QByteArray before = contents(main);
        QCOMPARE(DatabaseFiles::prepare(context), QString());
        QCOMPARE(contents(main), before);
    }

    void unusableFilesAreReportedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sql"); // when not empty: an SQLite file made with this
        QTest::newRow("text file") << QByteArray("not a database\n") << QString();
        QTest::newRow("empty file") << QByteArray() << QString();
        QTest::newRow("wrong tables") << QByteArray() << "CREATE TABLE Other (x TEXT)";
    }

    void unusableFilesAreReportedAndLeftAlone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sql);
        QTemporaryDir dir;
        ScriptedDesktopServices services;
        AppContext context(services, dir.path());
        const QString main = context.mainDatabase();
        QDir().mkpath(QFileInfo(main).absolutePath());
        if (sql.isEmpty()) {
            QFile file(main);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        } else {
            QSqlQuery(Database::connection(main, nullptr, true)).exec(sql);
            Database::close(main);
        }
        const QByteArray before = contents(main);
        const QString fault = DatabaseFiles::prepare(context);
        QVERIFY(fault.contains(main));
        QCOMPARE(contents(main), before);
    }

    void lockedFileIsReportedNotReplaced()
    {
        QTemporaryDir dir;
        ScriptedDesktopServices services;
        AppContext context(services, dir.path());
        QCOMPARE(DatabaseFiles::prepare(context), QString());
        Database::close(context.mainDatabase());
        // Another program holds an exclusive lock on the main database.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(context.mainDatabase());
        QVERIFY(other.open());
        QSqlQuery lock(other);
        QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
        const QString fault = DatabaseFiles::prepare(context);
        QVERIFY(!fault.isEmpty());
        lock.exec("ROLLBACK");
        lock = QSqlQuery();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other");
        QCOMPARE(DatabaseFiles::prepare(context), QString());
        QCOMPARE(scalar(context.mainDatabase(), "SELECT count(*) FROM QU").toInt(), 31);
    }
};

QTEST_MAIN(TestDatabaseFiles)
#include "test_databasefiles.moc"
