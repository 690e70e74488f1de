// The logo file of a program folder as the logo tool reaches it through the store: made when
// missing, a foreign file left exactly as it is, only the first row's logo replaced, and a
// store that waits for a reader and gives up on a writer.
#include "LogoFixtures.h"

#include "AppContext.h"
#include "DatabaseFiles.h"
#include "ScriptedDesktopServices.h"
#include "Store.h"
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
    const QString name = QStringLiteral("maker:") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(name);
}

// The store of a program folder that holds nothing yet, as the logo tool finds one.
struct Folder
{
    QTemporaryDir dir;
    ScriptedDesktopServices services;
    AppContext context{services, dir.path()};

    Store& store() { return context.store(); }
    QString path() const { return context.logoDatabase(); }
};

} // namespace

class TestLogoFile : public QObject
{
    Q_OBJECT

private slots:
    void missingFileIsCreatedAndFirstStoreAddsTheOnlyRow()
    {
        Folder folder;
        const QString path = folder.path();
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Sample.mdb"));
        QVERIFY(!folder.store().prepareLogo().failed());
        QVERIFY(storedLogos(path).isEmpty());
        // The logo's file alone: the main program's files are its own to make.
        QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files), QStringList{"Sample.mdb"});

        const QByteArray first("first logo \0 with a zero byte", 29);
        QVERIFY(!folder.store().storeLogo(first).failed());
        QCOMPARE(storedLogos(path), QList<QByteArray>{first});

        const QByteArray second = gifBytes();
        QVERIFY(!folder.store().storeLogo(second).failed());
        QCOMPARE(storedLogos(path), QList<QByteArray>{second});
        QCOMPARE(folder.store().logo().value, second);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    }

    void onlyTheFirstRowIsReplaced()
    {
        Folder folder;
        const QString path = folder.path();
        makeDatabase(path, {"CREATE TABLE TEST (establishment_logo BLOB, Note TEXT)",
                            "INSERT INTO TEST VALUES (x'0102', 'a')",
                            "INSERT INTO TEST VALUES (x'0304', 'b')"});
        QVERIFY(!folder.store().prepareLogo().failed());
        QCOMPARE(folder.store().logo().value, QByteArray::fromHex("0102"));
        QVERIFY(!folder.store().storeLogo("new").failed());
        QCOMPARE(storedLogos(path), (QList<QByteArray>{"new", QByteArray::fromHex("0304")}));
    }

    void unusableFileIsLeftAsItIs_data()
    {
        QTest::addColumn<QStringList>("statements"); // empty: the file holds `content`
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text file") << QStringList() << QByteArray("just some notes\n");
        QTest::newRow("empty file") << QStringList() << QByteArray();
        QTest::newRow("damaged header")
            << QStringList() << QByteArray("SQLite format 3\0garbage after the header", 40);
        QTest::newRow("no logo table")
            << QStringList{"CREATE TABLE Other (Establishment_Logo BLOB)"} << QByteArray();
        QTest::newRow("no logo field")
            << QStringList{"CREATE TABLE Test (Picture BLOB)"} << QByteArray();
    }
    void unusableFileIsLeftAsItIs()
    {
        QFETCH(QStringList, statements);
        QFETCH(QByteArray, content);
        Folder folder;
        const QString path = folder.path();
        if (statements.isEmpty())
            writeFile(folder.dir.path(), QStringLiteral("Sample.mdb"), content);
        else
            makeDatabase(path, statements);
        const QByteArray before = fileBytes(path);

        const StoreError fault = folder.store().prepareLogo();
        QCOMPARE(fault.kind, StoreError::Kind::Other);
        QVERIFY(!fault.reason.isEmpty());
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files), QStringList{"Sample.mdb"});
    }

    // The main program checks its logo database at start; a file the tool made must pass,
    // and the tool must store into the file the main program made.
    void fileIsSharedWithTheMainProgram()
    {
        TestProgramFolder folder;
        QVERIFY(folder.isValid());
        const QString path = folder.context().logoDatabase();
        Store& store = folder.context().store();
        QVERIFY(!store.prepareLogo().failed());
        QVERIFY(!store.storeLogo("logo").failed());
        QCOMPARE(storedLogos(path), QList<QByteArray>{"logo"});

        folder.closeConnections();
        QVERIFY(QFile::remove(path));
        QVERIFY(!store.prepareLogo().failed());
        folder.closeConnections();
        QCOMPARE(DatabaseFiles::prepare(folder.context()), QString());
    }

    // The scoring window keeps the file open and may be reading it right when a store lands.
    void storeWaitsForAReaderOfAnotherConnection()
    {
        Folder folder;
        const QString path = folder.path();
        QVERIFY(!folder.store().prepareLogo().failed());
        QVERIFY(!folder.store().storeLogo("old").failed());

        QSqlDatabase idle = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "idle");
        idle.setDatabaseName(path);
        QVERIFY(idle.open());
        QSqlQuery idleQuery(idle);
        QVERIFY(idleQuery.exec("SELECT Establishment_Logo FROM Test") && idleQuery.next());
        QCOMPARE(idleQuery.value(0).toByteArray(), QByteArray("old"));
        idleQuery.finish();

        std::atomic<bool> reading{false};
        std::thread reader([&path, &reading] {
            {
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
        const StoreError fault = folder.store().storeLogo("new");
        reader.join();
        QVERIFY2(!fault.failed(), qPrintable(fault.reason));

        QVERIFY(idleQuery.exec("SELECT Establishment_Logo FROM Test") && idleQuery.next());
        QCOMPARE(idleQuery.value(0).toByteArray(), QByteArray("new"));
        idleQuery.finish();
        idle.close();
        idle = QSqlDatabase();
        QSqlDatabase::removeDatabase("idle");
    }

    void storeThatCannotGetTheFileChangesNothing()
    {
        Folder folder;
        const QString path = folder.path();
        QVERIFY(!folder.store().prepareLogo().failed());
        QVERIFY(!folder.store().storeLogo("old").failed());
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "writer");
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery lock(other);
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            QCOMPARE(folder.store().storeLogo("new").kind, StoreError::Kind::Busy);
            // Checked while another program writes it: said to be busy, not unusable.
            QCOMPARE(folder.store().prepareLogo().kind, StoreError::Kind::Busy);
            QVERIFY(lock.exec("ROLLBACK"));
            QVERIFY(!folder.store().prepareLogo().failed());
        }
        QSqlDatabase::removeDatabase("writer");
        QCOMPARE(storedLogos(path), QList<QByteArray>{"old"});
        QVERIFY(!folder.store().storeLogo("new").failed());
        QCOMPARE(storedLogos(path), QList<QByteArray>{"new"});
    }
};

QTEST_GUILESS_MAIN(TestLogoFile)
#include "test_LogoFile.moc"
