// The shared database's own concerns, on the throw-away server of scripts/test.sh: the start
// check refuses what is not this program's database and changes nothing, the tables are made
// once, codes stay unique regardless of letter case, the server's errors become the store's, a
// lost connection is opened anew, and the export reads COPY's escapes back.
#include "Database.h"
#include "PostgresStore.h"
#include "PostgresTestServer.h"
#include "PostgresTexts.h"
#include "SeatSettings.h"
#include "ShippedQuestions.h"

#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using PostgresTestServer::ScratchDatabase;
using PostgresTestServer::Session;

namespace {

// The start of a text with placeholders, before its first one.
QString leadOf(const QString& text)
{
    // Takes the text up to its first '%', trimmed, so "Cannot reach %1." gives "Cannot reach";
    // with no '%' the index is -1 and left() keeps the whole text.
    return text.left(text.indexOf(QLatin1Char('%'))).trimmed();
}

// The tables, columns and indexes of a database and the contents of every table.
QString snapshot(ScratchDatabase& database)
{
    // Builds one text from three '|'-joined parts: every public column, every index definition,
    // and an md5 of each table's rows read as XML in first-column order. Each part is ordered and
    // coalesced, so an empty database gives "||" and two snapshots are equal only when shape and
    // contents are.
    return database.scalar(
        "SELECT coalesce((SELECT string_agg(table_name || '.' || column_name, ',' ORDER BY "
        "table_name, column_name) FROM information_schema.columns WHERE table_schema = 'public'), "
        "'') || '|' || coalesce((SELECT string_agg(indexdef, ',' ORDER BY indexdef) FROM pg_indexes "
        "WHERE schemaname = 'public'), '') || '|' || coalesce((SELECT string_agg(tablename || '=' "
        "|| md5(query_to_xml(format('SELECT * FROM %I ORDER BY 1', tablename), true, false, '')"
        "::text), ',' ORDER BY tablename) FROM pg_tables WHERE schemaname = 'public'), '')");
}

// A database of its own with this program's tables, and a store on it.
struct TablesMade
{
    // Members are built in declared order, so database exists before store takes its uri. fault
    // starts as the scratch database's error, and createTables() runs only when that is empty; a
    // case's QCOMPARE on fault then reports either failure.
    explicit TablesMade(const QString& seatFile)
        : seat(seatFile), store(database.uri(), seat), fault(database.error())
    {
        if (fault.isEmpty())
            fault = store.createTables();
    }
    // Must stay declared before store, whose constructor reads its uri.
    ScratchDatabase database;
    SeatSettings seat;
    PostgresStore store;
    QString fault;
};

} // namespace

class PostgresStoreTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_seatFolder;

    // One temporary folder lasts the whole run, so every case's SeatSettings uses the same file
    // path.
    QString seatFile() const { return m_seatFolder.filePath("seat.conf"); }

private slots:
    void initTestCase()
    {
        // Skipping in initTestCase skips every case of the class.
        if (!PostgresTestServer::isAvailable())
            QSKIP("no test server (KORVELIND_TEST_POSTGRES is set by scripts/test.sh)");
    }

    void prepareRefusesWhatIsNotThisProgramsDatabase_data()
    {
        // An empty uri means the case's own scratch database; arrange is SQL run on it first;
        // expected is the text whose lead the refusal must contain.
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("arrange");
        QTest::addColumn<QString>("expected");
        // Put into every connection text so the case can check that no refusal repeats the
        // password.
        const QString secret = QStringLiteral("not-the-password-42");
        QTest::newRow("nothing listens on the port")
            << QStringLiteral("postgresql://korv:%1@127.0.0.1:1/x").arg(secret) << QString()
            << PostgresTexts::unreachable();
        QTest::newRow("a wrong URI")
            << QStringLiteral("postgresql://korv:%1@[::1/x").arg(secret) << QString()
            << PostgresTexts::wrongAddress();
        QTest::newRow("unknown host")
            << QStringLiteral("host=no-such-host.invalid user=korv password=%1 dbname=x").arg(secret)
            << QString() << PostgresTexts::unreachable();
        QTest::newRow("wrong password")
            << PostgresTestServer::uri(QStringLiteral("postgres"), QString(), secret) << QString()
            << PostgresTexts::passwordRefused();
        // An empty scratch database with nothing arranged.
        QTest::newRow("no tables") << QString() << QString() << PostgresTexts::tablesMissing();
        QTest::newRow("another program's tables")
            << QString() << QStringLiteral("CREATE TABLE patients (id serial, name text)")
            << PostgresTexts::tablesMissing();
        QTest::newRow("a table of another shape")
            << QString() << QStringLiteral("CREATE TABLE \"IDE\" (\"Code\" text, notes text)")
            << PostgresTexts::otherShape();
        // Runs after the tables are made, leaving them without the index that keeps codes unique.
        QTest::newRow("codes not kept unique")
            << QString() << QStringLiteral("DROP INDEX \"Answer_Code\"")
            << PostgresTexts::otherShape();
        // The tables exist but hold no clinic row.
        QTest::newRow("no clinic row")
            << QString() << QStringLiteral("DELETE FROM \"Theme\"") << PostgresTexts::tablesMissing();
    }

    void prepareRefusesWhatIsNotThisProgramsDatabase()
    {
        QFETCH(QString, uri);
        QFETCH(QString, arrange);
        QFETCH(QString, expected);
        ScratchDatabase database;
        QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
        SeatSettings seatSettings(seatFile());
        // Rows that give their own uri leave the scratch database untouched, so the snapshot check
        // still holds for them.
        if (uri.isEmpty()) {
            uri = database.uri();
            // Faults in our own tables are arranged on tables made as for a clinic.
            if (arrange.contains(QLatin1String("\"Answer_Code\""))
                || arrange.contains(QLatin1String("\"Theme\""))) {
                PostgresStore maker(uri, seatSettings);
                QCOMPARE(maker.createTables(), QString());
            }
            if (!arrange.isEmpty())
                QCOMPARE(database.exec(arrange), QString());
        }
        // Compared after prepare() to show a refusal neither made nor changed any table, index or
        // row.
        const QString before = snapshot(database);

        PostgresStore store(uri, seatSettings);
        const QString refusal = store.prepare();
        // Only the lead is compared, because the message's placeholders are filled with details of
        // the failure.
        QVERIFY2(refusal.contains(leadOf(expected)), qPrintable(refusal));
        QVERIFY2(!refusal.contains(QLatin1String("not-the-password-42")), qPrintable(refusal));
        QCOMPARE(snapshot(database), before);
    }

    void tablesAreMadeOnceAndKeepWhatTheClinicChanged()
    {
        TablesMade made(seatFile());
        QCOMPARE(made.fault, QString());
        ScratchDatabase& database = made.database;
        PostgresStore& store = made.store;
        QCOMPARE(store.prepare(), QString());
        const Stored<QStringList> shipped = store.questionWordings();
        QVERIFY(!shipped.failed());
        QCOMPARE(shipped.value, shippedQuestionWordings());

        // Wording number 3 is read back below at list position 2, and the deleted "ID" '5' at
        // position 4.
        QVERIFY(!store.saveQuestionWording(3, QStringLiteral("پرسش ويرايش شده")).failed());
        QVERIFY(!store.saveClinicDetails(QStringLiteral("مرکز"), QStringLiteral("نشاني")).failed());
        QCOMPARE(database.exec("DELETE FROM \"QU\" WHERE \"ID\" = '5'"), QString());
        const QString changed = snapshot(database);

        // The second run restores the deleted wording, so the snapshot differs; deleting that row
        // again must give exactly the earlier snapshot, showing nothing else was added or
        // overwritten.
        QCOMPARE(store.createTables(), QString());
        const QString again = snapshot(database);
        // Only the missing wording came back; the edited one and the clinic's row stay.
        QVERIFY(again != changed);
        QCOMPARE(database.exec("DELETE FROM \"QU\" WHERE \"ID\" = '5'"), QString());
        QCOMPARE(snapshot(database), changed);
        // Run once more so row 5 exists again before the wordings are read.
        QCOMPARE(store.createTables(), QString());
        QCOMPARE(store.questionWordings().value.at(2), QStringLiteral("پرسش ويرايش شده"));
        QCOMPARE(store.questionWordings().value.at(4), shippedQuestionWordings().at(4));
        QCOMPARE(store.clinicSettings().value.name, QStringLiteral("مرکز"));
        QCOMPARE(database.scalar("SELECT count(*) FROM \"Theme\""), QStringLiteral("1"));
    }

    // A seat's user needs only reading and writing the tables; without them the start says
    // which table it may not use.
    void aSeatNeedsOnlyRightsOnTheTables()
    {
        TablesMade made(seatFile());
        QCOMPARE(made.fault, QString());
        ScratchDatabase& database = made.database;
        // Named after the scratch database so each run's role is its own.
        const QString role = database.name() + QStringLiteral("_seat");
        QCOMPARE(database.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'seat-secret'").arg(role)),
                 QString());
        {
            SeatSettings seatSettings(seatFile());
            PostgresStore seatStore(PostgresTestServer::uri(database.name(), role, "seat-secret"),
                                    seatSettings);
            // Before any grant the refusal must name missing rights.
            const QString refusal = seatStore.prepare();
            QVERIFY2(refusal.contains(leadOf(PostgresTexts::noRights())), qPrintable(refusal));
            // Only row rights on the five tables are granted, no right to create, and that must be
            // enough for prepare() and the operations below.
            QCOMPARE(database.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON \"IDE\", "
                                                  "\"Answer\", \"Theme\", \"QU\", \"Test\" TO %1")
                                       .arg(role)),
                     QString());
            QCOMPARE(seatStore.prepare(), QString());
            Subject subject;
            subject.code = QStringLiteral("1");
            QVERIFY(!seatStore.registerSubject(subject).failed());
            QVERIFY(!seatStore.saveAnswer("1", 2, 3).failed());
            QVERIFY(!seatStore.storeLogo("logo").failed());
            QVERIFY(!seatStore.deleteSubject("1").failed());
        }
        // DROP OWNED BY removes the role's grants first; PostgreSQL refuses to drop a role that
        // still holds privileges. The braces have already ended seatStore and its connection.
        QCOMPARE(database.exec(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(role)), QString());
    }

    void codesAreUniqueRegardlessOfLetterCase()
    {
        TablesMade made(seatFile());
        QCOMPARE(made.fault, QString());
        ScratchDatabase& database = made.database;
        PostgresStore& store = made.store;
        Subject subject;
        subject.code = QStringLiteral("ab7");
        QVERIFY(!store.registerSubject(subject).failed());
        // The second registration differs only in letter case and must be refused, while a lookup
        // in yet another case finds the stored "ab7".
        subject.code = QStringLiteral("AB7");
        const StoreError taken = store.registerSubject(subject);
        QCOMPARE(taken.kind, StoreError::Kind::CodeInUse);
        QCOMPARE(store.subject(QStringLiteral("aB7")).value.code, QStringLiteral("ab7"));
        QCOMPARE(database.scalar("SELECT count(*) FROM \"IDE\""), QStringLiteral("1"));
        // One subject leaves one "Answer" row, so the refused registration added none.
        QCOMPARE(database.scalar("SELECT count(*) FROM \"Answer\""), QStringLiteral("1"));
        // An answer row left without its subject also keeps the code taken, with no half subject.
        QCOMPARE(database.exec("INSERT INTO \"Answer\" (\"Code\") VALUES ('Q1')"), QString());
        subject.code = QStringLiteral("q1");
        QCOMPARE(store.registerSubject(subject).kind, StoreError::Kind::CodeInUse);
        QCOMPARE(database.scalar("SELECT count(*) FROM \"IDE\""), QStringLiteral("1"));
    }

    void serverErrorsBecomeTheStoresKinds()
    {
        TablesMade made(seatFile());
        QCOMPARE(made.fault, QString());
        ScratchDatabase& database = made.database;
        PostgresStore& store = made.store;
        {
            // Another seat holds the table: the wait ends with "busy", not a frozen window.
            Session other(database.uri());
            QCOMPARE(other.exec("BEGIN; LOCK TABLE \"Theme\" IN ACCESS EXCLUSIVE MODE"), QString());
            QCOMPARE(store.saveClinicDetails("a", "b").kind, StoreError::Kind::Busy);
        }
        // The setting applies only to sessions opened later, hence reconnect(); writes then report
        // ReadOnly while reads still succeed.
        QCOMPARE(database.exec(QStringLiteral("ALTER DATABASE %1 SET default_transaction_read_only "
                                              "= on").arg(database.name())),
                 QString());
        store.reconnect();
        const StoreError readOnly = store.saveClinicDetails("a", "b");
        QCOMPARE(readOnly.kind, StoreError::Kind::ReadOnly);
        QVERIFY(!store.clinicSettings().failed());
    }

    void aLostConnectionIsOpenedAnewByTheNextOperation()
    {
        TablesMade made(seatFile());
        QCOMPARE(made.fault, QString());
        ScratchDatabase& database = made.database;
        PostgresStore& store = made.store;
        QVERIFY(!store.hasSubjects().failed());
        // The server ends the idle session (as on a restart) and has gone when this returns.
        const QString endSessions =
            QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE "
                           "datname = '%1' AND pid <> pg_backend_pid()")
                .arg(database.name());
        QCOMPARE(database.exec(endSessions), QString());
        const Stored<bool> after = store.hasSubjects();
        QVERIFY2(!after.failed(), qPrintable(after.error.reason));

        // Ended in the middle of a statement: that one fails as unreachable, without the
        // connection string, and the next one works again.
        QCOMPARE(database.exec("CREATE FUNCTION end_me() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); "
                               "RETURN NEW; END $$; CREATE TRIGGER ended BEFORE UPDATE ON "
                               "\"Theme\" FOR EACH ROW EXECUTE FUNCTION end_me()"),
                 QString());
        const StoreError lost = store.saveClinicDetails(QStringLiteral("x"), QString());
        QCOMPARE(lost.kind, StoreError::Kind::Unreachable);
        // Dropped before the next checks so the final operation can succeed on a new connection.
        QCOMPARE(database.exec("DROP TRIGGER ended ON \"Theme\""), QString());
        QVERIFY(!lost.reason.contains(database.uri()));
        // The report says what to do about the server, nothing about this PC's files.
        const QString report = lost.report(QStringLiteral("not done"));
        // The report starts with the given heading, a newline, then the first line of the reason.
        QVERIFY2(report.startsWith(QStringLiteral("not done\n") + lost.reason.section('\n', 0, 0)),
                 qPrintable(report));
        QVERIFY(!report.contains(Database::describeFailure(SQLITE_CANTOPEN)));
        // The next operation after the loss opens the connection again and works.
        QVERIFY(!store.hasSubjects().failed());
    }

    void theExportReadsCopysEscapesBack()
    {
        TablesMade made(seatFile());
        QCOMPARE(made.fault, QString());
        PostgresStore& store = made.store;
        Subject subject;
        subject.code = QStringLiteral("1");
        // Holds a tab, a backslash, a newline and the two characters "\N", each escaped by COPY's
        // text format; the export must give back this exact text, not a NULL.
        subject.firstName = QStringLiteral("a\tb\\c\nd\\N");
        subject.lastName = QStringLiteral("رضايي");
        QVERIFY(!store.registerSubject(subject).failed());
        QVERIFY(!store.saveAnswer("1", 31, 6).failed());
        QList<QStringList> rows;
        // Each cell arrives as bytes and is read as UTF-8 before comparing.
        const StoreError error = store.exportRows(SubjectFilter::everyone(), [&](const ExportRow& row) {
            QStringList cells;
            for (const QByteArrayView cell : row)
                cells << QString::fromUtf8(cell);
            rows << cells;
            return true;
        });
        QVERIFY2(!error.failed(), qPrintable(error.reason));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).size(), exportHeader().size());
        QCOMPARE(rows.at(0).at(1), subject.firstName);
        QCOMPARE(rows.at(0).at(2), subject.lastName);
        // Answer 31 was saved as 6 and comes last; the cell before it, with no answer saved, must
        // come out empty.
        QCOMPARE(rows.at(0).last(), QStringLiteral("6"));
        QCOMPARE(rows.at(0).at(exportHeader().size() - 2), QString());
    }
};

QTEST_GUILESS_MAIN(PostgresStoreTest)
#include "test_postgres_store.moc"
