// Backup and restore with a shared database: the server's data written as the standard
// database file restores on a PC's files, a PC's backup restores on the server (replacing its
// data in one transaction, after a safety copy), and a file that is no backup changes nothing.
#include "Backup.h"
#include "DatabaseFiles.h"
#include "PostgresStore.h"
#include "PostgresTestServer.h"
#include "SeatSettings.h"
#include "SharedDatabaseBackup.h"
#include "StoreContents.h"
#include "TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// Each test gets a fresh scratch database and store; without a configured test server, init skips
// every test.
class SharedBackupTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // PGPASSFILE points at a path in the new temporary folder, so libpq never reads the user's
        // own password file.
        qputenv("PGPASSFILE", m_home.filePath("no-pgpass").toUtf8());
    }

    void init()
    {
        if (!PostgresTestServer::isAvailable())
            QSKIP("no test server (KORVELIND_TEST_POSTGRES)");
        m_database = std::make_unique<PostgresTestServer::ScratchDatabase>();
        QVERIFY2(m_database->error().isEmpty(), qPrintable(m_database->error()));
        m_server = std::make_unique<PostgresStore>(m_database->uri(), m_seat);
        // The tables exist before each test; an empty message means they were created.
        QCOMPARE(m_server->createTables(), QString());
    }
    void cleanup()
    {
        // The store goes before the scratch database it connects to.
        m_server.reset();
        m_database.reset();
    }

    void theServersBackupRestoresOnTheFiles()
    {
        StoreContents::addSubjects(*m_server, {QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("B2")});
        QVERIFY(!m_server->saveQuestionWording(31, QStringLiteral("سوال آخر، ويرايش شده")).failed());
        QVERIFY(!m_server->saveClinicDetails(QStringLiteral("مرکز"), QStringLiteral("نشاني")).failed());
        // The server's dump, taken before any backup, is what the restored files must match.
        const QStringList expected = StoreContents::dump(*m_server);

        TestProgramFolder files;
        SharedDatabaseBackup backup(files.services(), *m_server);
        const QString target = m_home.filePath("server.mdbB");
        QCOMPARE(backup.makeBackup(target), QString());
        // The file written from the server must pass the same check as a PC's main database.
        QCOMPARE(DatabaseFiles::checkMainDatabase(target), QString());

        QCOMPARE(Backup::restoreBackup(target, files.context().mainDatabase()), QString());
        // Reconnect, so the store reads the restored file rather than what it had open.
        files.context().store().reconnect();
        QCOMPARE(StoreContents::dump(files.context().store()), expected);
    }

    // While the snapshot's rows are read (on a thread of their own, over the store's
    // connection), what the window's event passes ask of the store is refused as busy instead
    // of sharing the connection; every row still reaches the file, and the store works after.
    void theStoreIsBusyWhileItsSnapshotIsRead()
    {
        // Five thousand subjects and answers make the read long enough for the callback to run
        // during it.
        QCOMPARE(m_database->exec(QStringLiteral(
                     "INSERT INTO \"IDE\" (\"Code\", \"FName\") SELECT g::text, 'N' || g "
                     "FROM generate_series(1, 5000) g; "
                     "INSERT INTO \"Answer\" (\"Code\", \"1\") SELECT g::text, '4' "
                     "FROM generate_series(1, 5000) g")),
                 QString());
        const QString path = m_home.filePath("snapshot.mdb");
        QFile::remove(path);
        QList<StoreError::Kind> during;
        // The callback runs while rows are read; each call asks the store something and records
        // the error kind it got back.
        QCOMPARE(m_server->writeMainDatabase(path, [&] { during << m_server->hasSubjects().error.kind; }),
                 QString());
        // At least one call ran, and each was refused as Busy rather than answered over the shared
        // connection.
        QVERIFY(!during.isEmpty());
        QVERIFY(std::all_of(during.begin(), during.end(),
                            [](StoreError::Kind kind) { return kind == StoreError::Kind::Busy; }));
        QVERIFY(!m_server->hasSubjects().failed());
        QCOMPARE(DatabaseFiles::checkMainDatabase(path), QString());
        TestProgramFolder files;
        QCOMPARE(Backup::restoreBackup(path, files.context().mainDatabase()), QString());
        files.context().store().reconnect();
        // The last rows arrive: subject 4999's name, and answer column "1", written as '4', read
        // back as 4.
        QCOMPARE(files.context().store().subject(QStringLiteral("4999")).value.firstName,
                 QStringLiteral("N4999"));
        QCOMPARE(files.context().store().answers(QStringLiteral("5000")).value.at(1), 4);
    }

    void aBackupOfTheFilesReplacesTheServersData()
    {
        TestProgramFolder files;
        StoreContents::addSubjects(files.context().store(), {QStringLiteral("3"), QStringLiteral("4")});
        QVERIFY(!files.context().store().saveClinicDetails(QStringLiteral("مرکز دوم"), QString()).failed());
        const QStringList fromFiles = StoreContents::dump(files.context().store());
        const QString fileBackup = m_home.filePath("files.mdbB");
        QCOMPARE(Backup::makeBackup(files.context().mainDatabase(), fileBackup), QString());

        // Subject 3 overlaps the files and 99 does not; the logo and its switch are data a backup
        // file does not hold.
        StoreContents::addSubjects(*m_server, {QStringLiteral("3"), QStringLiteral("99")});
        QVERIFY(!m_server->storeLogo("the clinic's logo").failed());
        QVERIFY(!m_server->saveLogoSwitch(true).failed());
        const QStringList serverBefore = StoreContents::dump(*m_server);

        SharedDatabaseBackup backup(files.services(), *m_server);
        const QString safetyCopy = m_home.filePath("before-restore.mdbB");
        Backup::CopyReport report;
        // A safety copy of the server's data is written to this path before that data is replaced.
        QCOMPARE(backup.restore(fileBackup, &report, safetyCopy), QString());
        QCOMPARE(StoreContents::dump(*m_server), fromFiles);
        // What a backup file does not hold stays as the server had it.
        QCOMPARE(m_server->logo().value, QByteArray("the clinic's logo"));
        QVERIFY(m_server->clinicSettings().value.showLogo);

        // The safety copy holds the data replaced, and restores it.
        QCOMPARE(backup.restore(safetyCopy, &report), QString());
        QCOMPARE(StoreContents::dump(*m_server), serverBefore);
    }

    void aFileThatIsNoBackupChangesNothing()
    {
        StoreContents::addSubjects(*m_server, {QStringLiteral("1")});
        const QStringList before = StoreContents::dump(*m_server);
        const QString notABackup = m_home.filePath("notes.mdbB");
        QFile file(notABackup);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("these are notes, not a database");
        file.close();

        TestProgramFolder files;
        SharedDatabaseBackup backup(files.services(), *m_server);
        // A text file and a path that does not exist: each is refused with a message and marked as
        // a refused source.
        for (const QString& source : {notABackup, m_home.filePath("missing.mdbB")}) {
            Backup::CopyReport report;
            const QString refused = backup.restore(source, &report, m_home.filePath("safety.mdbB"));
            QVERIFY(!refused.isEmpty());
            QVERIFY(report.sourceRefused);
        }
        // No safety copy is made for a refused source, and the server's data is unchanged.
        QVERIFY(!QFile::exists(m_home.filePath("safety.mdbB")));
        QCOMPARE(StoreContents::dump(*m_server), before);
    }

private:
    QTemporaryDir m_home;
    // Members are built in declaration order, so m_home's path exists before m_seat uses it; they
    // are destroyed in reverse, the store before its database.
    SeatSettings m_seat{m_home.filePath("seat.conf")};
    std::unique_ptr<PostgresTestServer::ScratchDatabase> m_database;
    std::unique_ptr<PostgresStore> m_server;
};

QTEST_MAIN(SharedBackupTest)
#include "test_shared_backup.moc"
