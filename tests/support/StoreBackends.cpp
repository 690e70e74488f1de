#include "StoreBackends.h"

#include "PostgresStore.h"
#include "PostgresTestServer.h"
#include "SeatSettings.h"
#include "StoredNames.h"
#include "TestProgramFolder.h"

#include <QTemporaryDir>
#include <QTest>

namespace StoreBackends {

namespace {

// The files of a fresh program folder, as at first start.
class FilesFixture : public Fixture
{
public:
    Store& store() override { return m_folder.context().store(); }
    QString backend() const override { return QStringLiteral("files"); }
    bool isValid() const { return m_folder.isValid(); }

private:
    TestProgramFolder m_folder;
};

// A database of its own on the test server, its tables made as --create-shared-database
// makes them, dropped when the fixture ends; the seat's settings in a temporary folder.
class PostgresFixture : public Fixture
{
public:
    PostgresFixture()
        : m_seat(m_seatFolder.filePath(QStringLiteral("seat.conf"))),
          m_store(m_database.uri(), m_seat)
    {
    }
    ~PostgresFixture() override
    {
        m_locker.reset();
        m_store.reconnect();
    }

    Store& store() override { return m_store; }
    QString backend() const override { return QStringLiteral("postgres"); }
    // Empty when the store is ready, else why not.
    QString setUp()
    {
        if (!m_database.error().isEmpty())
            return m_database.error();
        if (const QString fault = m_store.createTables(); !fault.isEmpty())
            return fault;
        return m_store.prepare();
    }

    // Another seat's transaction holds the tables of the subjects and the clinic: reads go on,
    // writes wait for the store's lock time-out and fail.
    bool holdWriteLock()
    {
        m_locker = std::make_unique<PostgresTestServer::Session>(m_database.uri());
        return done(m_locker->exec(QStringLiteral(
            "BEGIN; LOCK TABLE \"IDE\", \"Answer\", \"Theme\", \"QU\" IN EXCLUSIVE MODE")));
    }
    void releaseWriteLock() { m_locker.reset(); }

    // The database takes no writes from the next connection on; the store's is made anew.
    bool makeReadOnly() { return setReadOnly(true); }
    void makeWritable() { setReadOnly(false); }

    // The tables move to the server's small tablespace (scripts/test-postgres.sh makes it when
    // run as root), which is then filled up. One fixture at a time fills it.
    bool fillDisk()
    {
        if (m_database.scalar("SELECT count(*) FROM pg_tablespace WHERE spcname = 'korv_small'")
            != QLatin1String("1")) {
            qWarning("the test server has no small tablespace to fill");
            return false;
        }
        m_diskTurn = std::make_unique<PostgresTestServer::Session>(
            PostgresTestServer::uri(QStringLiteral("postgres")));
        if (!done(m_diskTurn->exec(QStringLiteral("SELECT pg_advisory_lock(7510420)"))))
            return false;
        // Every table and index moves; the subjects' texts are kept apart and uncompressed,
        // so a long one needs new pages, as a large write needs a new page of a file.
        QString move = QStringLiteral("ALTER TABLE ALL IN TABLESPACE pg_default SET TABLESPACE "
                                      "korv_small; ALTER INDEX ALL IN TABLESPACE pg_default SET "
                                      "TABLESPACE korv_small; ");
        for (const QString& field : StoredNames::subjectFields + StoredNames::scoreFields())
            move += QStringLiteral("ALTER TABLE \"IDE\" ALTER \"%1\" SET STORAGE EXTERNAL; ")
                        .arg(field);
        if (!done(m_database.exec(move
                                  + QStringLiteral("CREATE TABLE filler (b text) TABLESPACE korv_small; "
                                                   "ALTER TABLE filler ALTER b SET STORAGE PLAIN"))))
            return false;
        // Random text does not compress: the insert fails when the file system is full.
        const QString fault = m_database.exec(QStringLiteral(
            "INSERT INTO filler SELECT string_agg(md5(random()::text || n::text || i::text), '') "
            "FROM generate_series(1, 4000) AS n, generate_series(1, 60) AS i GROUP BY n"));
        if (!fault.contains(QLatin1String("No space left"))) {
            qWarning("the small tablespace did not fill: %s", qPrintable(fault));
            return false;
        }
        return true;
    }

    bool removeAnswerRow(const QString& code)
    {
        return done(m_database.exec(
            QStringLiteral("DELETE FROM \"Answer\" WHERE lower(\"Code\") = lower('%1')")
                .arg(QString(code).replace(QLatin1Char('\''), QStringLiteral("''")))));
    }

private:
    static bool done(const QString& fault)
    {
        if (!fault.isEmpty())
            qWarning("%s", qPrintable(fault));
        return fault.isEmpty();
    }
    bool setReadOnly(bool readOnly)
    {
        const bool set = done(m_database.exec(
            QStringLiteral("ALTER DATABASE %1 %2").arg(m_database.name(),
                readOnly ? QStringLiteral("SET default_transaction_read_only = on")
                         : QStringLiteral("RESET default_transaction_read_only"))));
        m_store.reconnect();
        return set;
    }

    QTemporaryDir m_seatFolder;
    // Released after the database is dropped, which frees the small tablespace.
    std::unique_ptr<PostgresTestServer::Session> m_diskTurn;
    PostgresTestServer::ScratchDatabase m_database;
    SeatSettings m_seat;
    PostgresStore m_store;
    std::unique_ptr<PostgresTestServer::Session> m_locker;
};

} // namespace

QStringList available()
{
    QStringList backends{QStringLiteral("files")};
    if (PostgresTestServer::isAvailable())
        backends << QStringLiteral("postgres");
    return backends;
}

void addBackendRows()
{
    QTest::addColumn<QString>("backend");
    for (const QString& backend : available())
        QTest::newRow(qPrintable(backend)) << backend;
}

std::unique_ptr<Fixture> freshStore(const QString& backend)
{
    if (backend == QLatin1String("files")) {
        auto fixture = std::make_unique<FilesFixture>();
        if (!fixture->isValid())
            return nullptr;
        if (const QString fault = fixture->store().prepare(); !fault.isEmpty()) {
            qWarning("%s", qPrintable(fault));
            return nullptr;
        }
        return fixture;
    }
    if (backend == QLatin1String("postgres")) {
        auto fixture = std::make_unique<PostgresFixture>();
        if (const QString fault = fixture->setUp(); !fault.isEmpty()) {
            qWarning("%s", qPrintable(fault));
            return nullptr;
        }
        return fixture;
    }
    qWarning("unknown back end %s", qPrintable(backend));
    return nullptr;
}

} // namespace StoreBackends
