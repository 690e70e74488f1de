// The set-up commands of the built program, run as an administrator runs them, against the
// throw-away PostgreSQL server: making the tables (again: nothing changes), refusing a
// database of another program, and moving a PC's data in one transaction or not at all.
#include "PostgresStore.h"
#include "PostgresTestServer.h"
#include "SeatSettings.h"
#include "SingleInstance.h"
#include "StoreContents.h"
#include "TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Result of one run of the program: exitCode stays -1 when the run timed out or did not end
// normally, and out and err hold its standard output and standard error decoded as UTF-8.
struct Finished
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class SharedCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests. korvelind() copies the environment of the moment, so the
    // PGPASSFILE set here reaches every child run. It points at a file in the temporary home that
    // the test never makes, so no password file from the user's home can log a run in.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("PGPASSFILE", m_home.filePath("no-pgpass").toUtf8());
    }

    // Runs before each test. Each test is skipped without the test server; otherwise it gets a
    // fresh program folder with its own copy of the built executable, whose path comes from the
    // compile-time KORVELIND_PROGRAM_DIR.
    void init()
    {
        if (!PostgresTestServer::isAvailable())
            QSKIP("no test server (KORVELIND_TEST_POSTGRES)");
        m_folder = std::make_unique<TestProgramFolder>();
        QVERIFY(m_folder->isValid());
        // The program works in the folder of its executable: a copy of its own here.
        QVERIFY(QFile::copy(QStringLiteral(KORVELIND_PROGRAM_DIR "/Korvelind"),
                            QDir(m_folder->path()).filePath(QStringLiteral("Korvelind"))));
    }
    // Runs after each test, so no folder or its store outlives the test that made it.
    void cleanup() { m_folder.reset(); }

    void createMakesTheTablesOnceAndAsksForAnAddress()
    {
        // Given no address, the command ends with exit code 2 before any database is made.
        QCOMPARE(korvelind({QStringLiteral("--create-shared-database")}).exitCode, 2);
        PostgresTestServer::ScratchDatabase database;
        QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
        // The second pass runs the same command on tables that already exist: it must still
        // succeed and leave the same row counts, so creating twice adds nothing.
        for (int run = 0; run < 2; ++run) {
            const Finished created = korvelind({QStringLiteral("--create-shared-database"), database.uri()});
            QVERIFY2(created.exitCode == 0, qPrintable(created.err));
            QVERIFY2(created.out.contains(database.name()), qPrintable(created.out));
            // The password in the address is never echoed to standard output.
            QVERIFY(!created.out.contains(QUrl(database.uri()).password()));
            QCOMPARE(database.scalar(QStringLiteral("SELECT count(*) FROM \"QU\"")), QStringLiteral("31"));
            QCOMPARE(database.scalar(QStringLiteral("SELECT count(*) FROM \"Theme\"")), QStringLiteral("1"));
        }
    }

    void createRefusesWhatIsNotOursOrCannotBeReached()
    {
        PostgresTestServer::ScratchDatabase foreign;
        // exec returns an empty string on success. This table stands for another program's data,
        // and the refusal must name it.
        QVERIFY(foreign.exec(QStringLiteral("CREATE TABLE \"IDE\" (patient integer)")).isEmpty());
        const Finished refused = korvelind({QStringLiteral("--create-shared-database"), foreign.uri()});
        QVERIFY(refused.exitCode != 0);
        QVERIFY2(refused.err.contains(QStringLiteral("\"IDE\"")), qPrintable(refused.err));
        // Nothing was made beside the other program's table.
        QCOMPARE(foreign.scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")),
                 QStringLiteral("1"));

        // Nothing listens on port 1, so the connection fails at once; the error names the host it
        // tried.
        const Finished unreachable = korvelind({QStringLiteral("--create-shared-database"),
                                                QStringLiteral("postgresql://korv@127.0.0.1:1/korvelind")});
        QVERIFY(unreachable.exitCode != 0);
        QVERIFY2(unreachable.err.contains(QStringLiteral("127.0.0.1")), qPrintable(unreachable.err));
    }

    void moveCopiesEverythingOfThisPc()
    {
        Store& files = m_folder->context().store();
        StoreContents::addSubjects(files, {QStringLiteral("A7"), QStringLiteral("3"), QStringLiteral("12")});
        QVERIFY(!files.saveClinicDetails(QStringLiteral("مرکز مشاوره"), QStringLiteral("خيابان اول")).failed());
        QVERIFY(!files.saveQuestionWording(5, QStringLiteral("متن تازه سوال پنجم")).failed());
        // The length 10 keeps the embedded NUL byte, so the later comparison checks that binary
        // logo bytes survive the move whole.
        QVERIFY(!files.storeLogo(QByteArray("logo\0bytes", 10)).failed());
        QVERIFY(!files.saveLogoSwitch(true).failed());
        QVERIFY(!files.saveChartSwitch(false).failed());
        const QStringList expected = StoreContents::dump(files);

        PostgresTestServer::ScratchDatabase database;
        SeatSettings seat(m_home.filePath("seat.conf"));
        PostgresStore server(database.uri(), seat);
        // An empty string means success. The tables are made here, unlike in the create test,
        // because the move expects them to exist.
        QCOMPARE(server.createTables(), QString());
        const Finished moved = korvelind({QStringLiteral("--move-to-shared-database"), database.uri()});
        QVERIFY2(moved.exitCode == 0, qPrintable(moved.err));
        // The output begins with 3, the number of subjects added above.
        QVERIFY2(moved.out.startsWith(QStringLiteral("3 ")), qPrintable(moved.out));

        // Everything dumped from this PC's files before the move must now read the same from the
        // server.
        QCOMPARE(StoreContents::dump(server), expected);
        QCOMPARE(server.logo().value, QByteArray("logo\0bytes", 10));
        QVERIFY(server.clinicSettings().value.showLogo);
        QVERIFY(!server.clinicSettings().value.showChart);
        // The order of registration came along: the next code follows this PC's last one.
        QCOMPARE(server.proposeNextCode().value, QStringLiteral("13"));
    }

    void moveRefusesCodesTheServerHoldsAndChangesNothing()
    {
        StoreContents::addSubjects(m_folder->context().store(),
                                   {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("a7"), QStringLiteral("9")});
        PostgresTestServer::ScratchDatabase database;
        SeatSettings seat(m_home.filePath("seat.conf"));
        PostgresStore server(database.uri(), seat);
        QCOMPARE(server.createTables(), QString());
        StoreContents::addSubjects(server, {QStringLiteral("A7"), QStringLiteral("5"), QStringLiteral("2")});
        QVERIFY(!server.saveClinicDetails(QStringLiteral("مرکز"), QString()).failed());
        // Snapshot of the server before the refused move, compared afterwards to show nothing was
        // written.
        const QStringList before = StoreContents::dump(server);

        const Finished refused = korvelind({QStringLiteral("--move-to-shared-database"), database.uri()});
        QVERIFY(refused.exitCode != 0);
        // Every code in the way is named, in this PC's order; the others are not.
        QVERIFY2(refused.err.contains(QStringLiteral(": 2، a7\n")), qPrintable(refused.err));
        QVERIFY(!refused.err.contains(QStringLiteral("9")));
        QCOMPARE(StoreContents::dump(server), before);
    }

    void aMoveThatFailsHalfWayLeavesTheServerAsItWas()
    {
        Store& files = m_folder->context().store();
        StoreContents::addSubjects(files, {QStringLiteral("1"), QStringLiteral("2")});
        // Question 9 gets the one wording the constraint below rejects.
        QVERIFY(!files.saveQuestionWording(9, QStringLiteral("refused wording")).failed());
        PostgresTestServer::ScratchDatabase database;
        SeatSettings seat(m_home.filePath("seat.conf"));
        PostgresStore server(database.uri(), seat);
        QCOMPARE(server.createTables(), QString());
        // The server refuses one wording: the move fails after the subjects went in.
        QVERIFY(database.exec(QStringLiteral("ALTER TABLE \"QU\" ADD CONSTRAINT no_such_wording "
                                             "CHECK (\"QUs\" <> 'refused wording')")).isEmpty());
        const QStringList before = StoreContents::dump(server);

        const Finished failed = korvelind({QStringLiteral("--move-to-shared-database"), database.uri()});
        QVERIFY(failed.exitCode != 0);
        QVERIFY2(failed.err.startsWith(QStringLiteral("اطلاعات اين رايانه به پايگاه داده مشترک منتقل نشد.")),
                 qPrintable(failed.err));
        // The server's own message, with the constraint name, is passed on, but the password is
        // not.
        QVERIFY2(failed.err.contains(QStringLiteral("no_such_wording")), qPrintable(failed.err));
        QVERIFY(!failed.err.contains(QUrl(database.uri()).password()));
        // The subjects that went in before the failure are gone again, so the whole move ran in
        // one transaction.
        QCOMPARE(StoreContents::dump(server), before);
    }

    void theCommandsWaitForNoRunningCopy()
    {
        PostgresTestServer::ScratchDatabase database;
        // Holding the folder's lock here stands for a copy of the program already running in it.
        SingleInstance running(m_folder->path());
        QVERIFY(running.acquire());
        const Finished refused = korvelind({QStringLiteral("--create-shared-database"), database.uri()});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.startsWith(QStringLiteral("برنامه در حال اجراست")), qPrintable(refused.err));
        // No public table exists, so the refused command made nothing.
        QCOMPARE(database.scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")),
                 QStringLiteral("0"));
    }

private:
    // Runs the copied executable with the given arguments and collects its result. Closing the
    // test's own connections first keeps them from being open on the folder's files while the
    // child works on them.
    Finished korvelind(const QStringList& arguments)
    {
        m_folder->closeConnections();
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run without a display. The XDG folders keep its
        // config and data inside the temporary home, and removing KORVELIND_DATABASE leaves the
        // command-line address as the only one given.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath("data"));
        environment.remove(QStringLiteral("KORVELIND_DATABASE"));
        program.setProcessEnvironment(environment);
        program.start(QDir(m_folder->path()).filePath(QStringLiteral("Korvelind")), arguments);
        Finished finished;
        // After 120 seconds the child is killed and a default Finished is returned: exit code -1
        // and empty output.
        if (!program.waitForFinished(120000)) {
            program.kill();
            program.waitForFinished();
            return finished;
        }
        // A crash is reported as -1, never as a real exit code.
        finished.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        finished.out = QString::fromUtf8(program.readAllStandardOutput());
        finished.err = QString::fromUtf8(program.readAllStandardError());
        return finished;
    }

    // One temporary home for the whole test case: the missing pgpass file, seat.conf and the
    // child's config and data folders.
    QTemporaryDir m_home;
    std::unique_ptr<TestProgramFolder> m_folder;
};

QTEST_MAIN(SharedCommandsTest)
#include "test_shared_commands.moc"
