/*
 * Tests LogoDatabase on its own, mostly on files in temporary folders. pathIn names the file, open
 * returns an empty string on success or a fault text naming the path, store replaces the logo in
 * the first row of table Test, and logo reads it back. Results are checked through storedLogos,
 * which reads on a read-only connection of its own, and through raw file bytes where a file must
 * stay untouched. Two tests hold the file from other connections, one reading on a worker thread
 * and one in an exclusive transaction, to see how store behaves when another program has it.
 */
#include "LogoDatabase.h"
#include "LogoFixtures.h"

#include "AppContext.h"
#include "DatabaseFiles.h"
#include "TestProgramFolder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

using namespace LogoFixtures;

namespace {

// A plain SQLite file made by other hands, with the given statements.
void makeDatabase(const QString& path, const QStringList& statements)
{
    // The path is part of the connection name, so each file gets a connection name of its own.
    const QString name = QStringLiteral("maker:") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A failed QVERIFY here returns only from makeDatabase; the calling test carries on and
        // fails at a later check.
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    // db went out of scope with the block, so the connection is no longer in use when removed.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

class TestLogoDatabase : public QObject
{
    Q_OBJECT

private slots:
    // open creates a missing file with an empty table; two stores leave exactly one row holding
    // the latest bytes, and no SQLite rollback journal is left beside the file.
    void missingFileIsCreatedAndFirstStoreAddsTheOnlyRow()
    {
        QTemporaryDir dir;
        const QString path = LogoDatabase::pathIn(dir.path());
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Sample.mdb"));
        LogoDatabase database(path);
        QCOMPARE(database.open(), QString());
        QCOMPARE(database.rowCount(), 0);
        QVERIFY(storedLogos(path).isEmpty());

        // The length 29 keeps the zero byte and the 17 characters after it; built from the literal
        // alone, the array would stop at the zero.
        const QByteArray first("first logo \0 with a zero byte", 29);
        QCOMPARE(database.store(first), QString());
        QCOMPARE(storedLogos(path), QList<QByteArray>{first});

        const QByteArray second = gifBytes();
        QCOMPARE(database.store(second), QString());
        QCOMPARE(storedLogos(path), QList<QByteArray>{second});
        QCOMPARE(database.logo(), second);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    }

    void onlyTheFirstRowIsReplaced()
    {
        QTemporaryDir dir;
        const QString path = LogoDatabase::pathIn(dir.path());
        // SQLite names ignore letter case, so TEST and establishment_logo are accepted, and an
        // extra column is allowed; logo reads the first row and store replaces only it, leaving
        // 0304 in the second.
        makeDatabase(path, {"CREATE TABLE TEST (establishment_logo BLOB, Note TEXT)",
                            "INSERT INTO TEST VALUES (x'0102', 'a')",
                            "INSERT INTO TEST VALUES (x'0304', 'b')"});
        LogoDatabase database(path);
        QCOMPARE(database.open(), QString());
        QCOMPARE(database.logo(), QByteArray::fromHex("0102"));
        QCOMPARE(database.store("new"), QString());
        QCOMPARE(storedLogos(path), (QList<QByteArray>{"new", QByteArray::fromHex("0304")}));
    }

    void unusableFileIsLeftAsItIs_data()
    {
        QTest::addColumn<QStringList>("statements"); // empty: the file holds `content`
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text file") << QStringList() << QByteArray("just some notes\n");
        QTest::newRow("empty file") << QStringList() << QByteArray();
        // The 40 bytes are the 15 header characters, the zero byte that ends SQLite's header
        // string, and 24 bytes of garbage.
        QTest::newRow("damaged header")
            << QStringList() << QByteArray("SQLite format 3\0garbage after the header", 40);
        QTest::newRow("no logo table")
            << QStringList{"CREATE TABLE Other (Establishment_Logo BLOB)"} << QByteArray();
        QTest::newRow("no logo field")
            << QStringList{"CREATE TABLE Test (Picture BLOB)"} << QByteArray();
    }
    // Each unusable file makes open return a fault naming the path and leaves the object closed,
    // so store fails too; the file stays byte for byte as it was and no other file appears beside
    // it.
    void unusableFileIsLeftAsItIs()
    {
        QFETCH(QStringList, statements);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = LogoDatabase::pathIn(dir.path());
        if (statements.isEmpty())
            writeFile(dir.path(), QStringLiteral("Sample.mdb"), content);
        else
            makeDatabase(path, statements);
        const QByteArray before = fileBytes(path);

        LogoDatabase database(path);
        const QString fault = database.open();
        QVERIFY(!fault.isEmpty());
        QVERIFY(fault.contains(path));
        QVERIFY(!database.isOpen());
        QVERIFY(!database.store("logo").isEmpty());
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Sample.mdb"});
    }

    // The main program checks its logo database at start; a file the tool made must pass,
    // and the tool must store into the file the main program made.
    void fileIsSharedWithTheMainProgram()
    {
        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        const QString path = folder.context().logoDatabase();
        {
            // The block destroys the LogoDatabase before the row is read back on another
            // connection.
            LogoDatabase database(LogoDatabase::pathIn(folder.path()));
            QCOMPARE(database.open(), QString());
            QCOMPARE(database.store("logo"), QString());
        }
        QCOMPARE(storedLogos(path), QList<QByteArray>{"logo"});

        // The folder's connections are closed before the file is removed; the tool then makes a
        // new file, which DatabaseFiles::prepare must accept with an empty fault.
        folder.closeConnections();
        QVERIFY(QFile::remove(path));
        {
            LogoDatabase database(LogoDatabase::pathIn(folder.path()));
            QCOMPARE(database.open(), QString());
        }
        QCOMPARE(DatabaseFiles::prepare(folder.context()), QString());
    }

    // The scoring window keeps the file open and may be reading it right when a store lands.
    void storeWaitsForAReaderOfAnotherConnection()
    {
        QTemporaryDir dir;
        const QString path = LogoDatabase::pathIn(dir.path());
        LogoDatabase database(path);
        QCOMPARE(database.open(), QString());
        QCOMPARE(database.store("old"), QString());

        // Opened and read before the store and queried again after it, this connection must see
        // the new value.
        QSqlDatabase idle = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "idle");
        idle.setDatabaseName(path);
        QVERIFY(idle.open());
        QSqlQuery idleQuery(idle);
        QVERIFY(idleQuery.exec("SELECT Establishment_Logo FROM Test") && idleQuery.next());
        QCOMPARE(idleQuery.value(0).toByteArray(), QByteArray("old"));
        idleQuery.finish();

        // reading turns true only after the reader's transaction has read a row, so store starts
        // while that read is open; the reader holds it for 700 ms and the store must still
        // succeed.
        std::atomic<bool> reading{false};
        std::thread reader([&path, &reading] {
            {
                // The connection is made inside the worker thread because a Qt SQL connection may
                // only be used from the thread that made it.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "reader");
                db.setDatabaseName(path);
                db.open();
                QSqlQuery query(db);
                query.exec("BEGIN");
                query.exec("SELECT Establishment_Logo FROM Test");
                query.next();
                reading = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(700));
                query.finish();
                query.exec("COMMIT");
            }
            QSqlDatabase::removeDatabase("reader");
        });
        while (!reading)
            std::this_thread::yield();
        const QString fault = database.store("new");
        // Joined before checking, so the reader has finished whatever store returned.
        reader.join();
        QCOMPARE(fault, QString());

        QVERIFY(idleQuery.exec("SELECT Establishment_Logo FROM Test") && idleQuery.next());
        QCOMPARE(idleQuery.value(0).toByteArray(), QByteArray("new"));
        idleQuery.finish();
        idle.close();
        // The handle is reset so that no copy refers to the connection when it is removed.
        idle = QSqlDatabase();
        QSqlDatabase::removeDatabase("idle");
    }

    // With another connection in an exclusive transaction, store fails with a fault naming the
    // path and giving the busy phrase, and opening a second LogoDatabase gives that phrase too;
    // after rollback open succeeds, the row still holds old, and the next store lands.
    void storeThatCannotGetTheFileChangesNothing()
    {
        QTemporaryDir dir;
        const QString path = LogoDatabase::pathIn(dir.path());
        LogoDatabase database(path);
        QCOMPARE(database.open(), QString());
        QCOMPARE(database.store("old"), QString());
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "writer");
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery lock(other);
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            const QString fault = database.store("new");
            QVERIFY(fault.contains(path));
            QVERIFY2(fault.contains(QStringLiteral("در دست برنامه دیگری")), qPrintable(fault));
            // Opened while another program writes it: said to be busy, not unusable.
            LogoDatabase second(path);
            QVERIFY2(second.open().contains(QStringLiteral("در دست برنامه دیگری")),
                     qPrintable(second.open()));
            QVERIFY(lock.exec("ROLLBACK"));
            QCOMPARE(second.open(), QString());
        }
        QSqlDatabase::removeDatabase("writer");
        QCOMPARE(storedLogos(path), QList<QByteArray>{"old"});
        QCOMPARE(database.store("new"), QString());
        QCOMPARE(storedLogos(path), QList<QByteArray>{"new"});
    }
};

// No widget is made in these tests, so no GUI application is started.
QTEST_GUILESS_MAIN(TestLogoDatabase)
#include "test_LogoDatabase.moc"
