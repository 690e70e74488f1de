// The database files of a program folder: created fresh with the shipped contents, and
// never overwritten when they exist but cannot be used.
#include "AppContext.h"
#include "Database.h"
#include "DatabaseFiles.h"
#include "ScriptedDesktopServices.h"
#include "Store.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
// scalar returns an invalid QVariant when the query fails or finds no row. toInt then gives 0 and
// toString gives an empty string, so a failure shows up as a wrong value in the compare.
QVariant scalar(const QString& file, const QString& sql)
{
    QSqlQuery query(Database::connection(file));
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

// The open is not checked, so a missing file reads as empty bytes.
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
        // prepare returns an empty string when all files are ready, and otherwise the message to
        // show.
        QCOMPARE(DatabaseFiles::prepare(context), QString());
        const QString main = context.mainDatabase();
        QCOMPARE(scalar(main, "SELECT count(*) FROM QU").toInt(), 31);
        // Each of the 31 QU rows has its own ID and a non-empty QUs.
        QCOMPARE(scalar(main, "SELECT count(DISTINCT ID) FROM QU WHERE QUs <> ''").toInt(), 31);
        QCOMPARE(scalar(main, "SELECT TH FROM Theme").toString(), QString("1"));
        QCOMPARE(scalar(main, "SELECT count(*) FROM Theme").toInt(), 1);
        // SQLite's delete journal mode removes the journal after each transaction, so no side
        // files stay beside the main file.
        QCOMPARE(scalar(main, "PRAGMA journal_mode").toString(), QString("delete"));
        QCOMPARE(scalar(context.settingsDatabase(), "SELECT check1 FROM Theme").toInt(), 0);
        QCOMPARE(scalar(context.logoDatabase(), "SELECT count(*) FROM Test").toInt(), 0);
        // The three connections are closed before the bytes are read, so the comparison sees the
        // file on disk and the second prepare opens afresh.
        Database::close(main);
        Database::close(context.settingsDatabase());
        Database::close(context.logoDatabase());
        // A second start finds them usable and changes nothing.
        const QByteArray before = contents(main);
        QCOMPARE(DatabaseFiles::prepare(context), QString());
        QCOMPARE(contents(main), before);
    }

    // A file found at start that is not this program's database, or differs from it in its
    // tables, columns, triggers or views, is named with what is wrong and left as it is.
    void unusableFilesAreReportedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sql");   // when not empty: run on a fresh main database
        QTest::addColumn<QString>("named"); // what the message must name
        // These two rows have an empty name to find, and QString::contains of an empty string is
        // true. So only the file's path must appear in the message.
        QTest::newRow("text file") << QByteArray("not a database\n") << QString() << QString();
        QTest::newRow("empty file") << QByteArray() << QString() << QString();
        QTest::newRow("table missing") << QByteArray() << "DROP TABLE QU" << "QU";
        QTest::newRow("column missing")
            << QByteArray() << "ALTER TABLE IDE DROP COLUMN Sen" << "Sen";
        // The message must hold "extra" in lower case, because contains() compares letter case by
        // default.
        QTest::newRow("column of another program")
            << QByteArray() << "ALTER TABLE Answer ADD COLUMN Extra TEXT" << "extra";
        QTest::newRow("table of another program")
            << QByteArray() << "CREATE TABLE Notes (x TEXT)" << "Notes";
        QTest::newRow("trigger")
            << QByteArray()
            << "CREATE TRIGGER wipe AFTER INSERT ON IDE BEGIN DELETE FROM Answer; END" << "wipe";
        QTest::newRow("view") << QByteArray() << "CREATE VIEW everyone AS SELECT * FROM IDE"
                              << "everyone";
        // Without the Answer_Code index, codes in Answer are no longer kept unique, and the
        // message must name the table Answer.
        QTest::newRow("codes not kept unique")
            << QByteArray() << "DROP INDEX Answer_Code" << "Answer";
    }

    void unusableFilesAreReportedAndLeftAlone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sql);
        QFETCH(QString, named);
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
            // A fresh, valid main file is built first and then changed by the row's SQL, so
            // exactly one thing differs from the shipped layout.
            QVERIFY(DatabaseFiles::createMainDatabase(main));
            QSqlQuery query(Database::connection(main));
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
            // The query is released before Database::close, so no statement still uses the
            // connection when it is closed.
            query = QSqlQuery();
            Database::close(main);
        }
        const QByteArray before = contents(main);
        const QString fault = DatabaseFiles::prepare(context);
        QVERIFY(fault.contains(main));
        QVERIFY2(fault.contains(named), qPrintable(fault));
        // Equal bytes before and after show prepare reported the file and did not repair or
        // replace it.
        QCOMPARE(contents(main), before);
        // The same check refuses the file as a backup to restore.
        QVERIFY(!DatabaseFiles::checkMainDatabase(main).isEmpty());
    }

    // The start's own look at the files, made before the application object exists: it
    // creates nothing, reads the theme row of usable files, and refuses what prepare() refuses
    // with the same message.
    void inspectionAtStart_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<int>("state");
        // A first start and a start with only the settings file removed both count as Missing,
        // even though the other files exist in the second case.
        QTest::newRow("first start") << "none" << int(DatabaseFiles::FoundFiles::State::Missing);
        QTest::newRow("settings file gone")
            << "no settings" << int(DatabaseFiles::FoundFiles::State::Missing);
        QTest::newRow("usable") << "usable" << int(DatabaseFiles::FoundFiles::State::Usable);
        QTest::newRow("chart switch stored in the settings file")
            << "chart switch" << int(DatabaseFiles::FoundFiles::State::Usable);
        QTest::newRow("main file not a database")
            << "garbage" << int(DatabaseFiles::FoundFiles::State::Unusable);
        QTest::newRow("foreign table in the logo file")
            << "foreign" << int(DatabaseFiles::FoundFiles::State::Unusable);
    }
    void inspectionAtStart()
    {
        QFETCH(QString, setUp);
        QFETCH(int, state);
        QTemporaryDir dir;
        ScriptedDesktopServices services;
        AppContext context(services, dir.path());
        // Every setup except "none" first lets prepare create the files, then changes the theme
        // row that inspect must read back.
        if (setUp != "none") {
            QCOMPARE(DatabaseFiles::prepare(context), QString());
            QSqlQuery update(Database::connection(context.mainDatabase()));
            // The doubled apostrophe in SQL stores a single one, so the row holds "Clinic O'Neil".
            // The text '7' must come back as the number 7.
            QVERIFY(update.exec("UPDATE Theme SET TH = '7', Name = 'Clinic O''Neil'"));
            update = QSqlQuery();
            QSqlQuery foreign(Database::connection(context.logoDatabase()));
            if (setUp == "foreign")
                QVERIFY(foreign.exec("CREATE TABLE Extra (x)"));
            foreign = QSqlQuery();
            // The chart switch is written into the settings file, and the files must still count
            // as Usable.
            if (setUp == "chart switch")
                QVERIFY(!context.store().saveChartSwitch(false).failed());
            // All three connections are closed so inspect meets the files as a fresh start would.
            for (const QString& file : {context.mainDatabase(), context.settingsDatabase(),
                                        context.logoDatabase()})
                Database::close(file);
        }
        if (setUp == "no settings")
            QVERIFY(QFile::remove(context.settingsDatabase()));
        if (setUp == "garbage") {
            QFile file(context.mainDatabase());
            // Truncate replaces the whole main file, so no part of the valid database is left in
            // it.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a database at all");
        }
        // The listing includes hidden entries, so a journal or side file made by inspect would
        // show up as a difference.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        const QByteArray mainBefore = contents(context.mainDatabase());

        const DatabaseFiles::FoundFiles found = DatabaseFiles::inspect(context);
        QCOMPARE(int(found.state), state);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
        QCOMPARE(contents(context.mainDatabase()), mainBefore);
        if (found.state == DatabaseFiles::FoundFiles::State::Usable) {
            QCOMPARE(found.themeRow.theme, 7);
            QCOMPARE(found.themeRow.clinicName, QString("Clinic O'Neil"));
        }
        if (found.state == DatabaseFiles::FoundFiles::State::Unusable)
            QCOMPARE(found.message, DatabaseFiles::prepare(context));
    }

    // Copies a killed backup, restore or creation left behind go at the next start; files of
    // the user's that merely look alike stay.
    void leftoversGoAtStart()
    {
        QTemporaryDir dir;
        ScriptedDesktopServices services;
        AppContext context(services, dir.path());
        QCOMPARE(DatabaseFiles::prepare(context), QString());
        QDir().mkpath(context.backupFolder());
        const QString dbFolder = QFileInfo(context.mainDatabase()).absolutePath();
        // These are the names a killed backup, restore or creation leaves: a hidden copy with
        // ".part-" and six letters or digits (alone or with -journal or -wal), a hidden copy with
        // a six-character tail, and a ".creating" file.
        const QStringList ours = {
            dbFolder + "/.DBKorvelind.mdb.part-a1B2c3",
            dbFolder + "/.DBKorvelind.mdb.part-a1B2c3-journal",
            dbFolder + "/.DBKorvelind.mdb.Xy12Zq",
            dbFolder + "/DBKorvelind.mdb.creating",
            context.backupFolder() + "/.copy.mdbB.part-QQ11ww",
            context.backupFolder() + "/.copy.mdbB.part-QQ11ww-wal",
        };
        // These look alike but must stay: the backup itself, a hidden name with ".part-" but
        // another shape, and a plain file of the user's.
        const QStringList theirs = {
            context.backupFolder() + "/copy.mdbB",
            context.backupFolder() + "/.hidden.part-notes.txt",
            dbFolder + "/notes.txt",
        };
        for (const QString& path : ours + theirs) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        // The files are already usable here, and the same call that checks them removes the
        // leftovers.
        QCOMPARE(DatabaseFiles::prepare(context), QString());
        for (const QString& path : ours)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        for (const QString& path : theirs)
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    }

    void lockedFileIsReportedNotReplaced()
    {
        QTemporaryDir dir;
        ScriptedDesktopServices services;
        AppContext context(services, dir.path());
        QCOMPARE(DatabaseFiles::prepare(context), QString());
        // Another program holds an exclusive lock on the main database.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(context.mainDatabase());
        QVERIFY(other.open());
        QSqlQuery lock(other);
        // In the delete journal mode, an exclusive transaction keeps other connections from
        // reading, so prepare cannot check the file and must report a fault.
        QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
        const QString fault = DatabaseFiles::prepare(context);
        QVERIFY(!fault.isEmpty());
        // The query and the handle are released before removeDatabase, since Qt expects no
        // QSqlDatabase copy or active query to remain for the connection.
        lock.exec("ROLLBACK");
        lock = QSqlQuery();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other");
        QCOMPARE(DatabaseFiles::prepare(context), QString());
        // Once the lock is gone, prepare succeeds and QU still has its 31 rows. The locked file
        // was reported, not replaced.
        QCOMPARE(scalar(context.mainDatabase(), "SELECT count(*) FROM QU").toInt(), 31);
    }
};

QTEST_MAIN(TestDatabaseFiles)
#include "test_databasefiles.moc"
