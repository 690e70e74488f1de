#pragma once

#include "PostgresStore.h"
#include "PostgresTestServer.h"
#include "SeatSettings.h"
#include "StoreBackends.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace StoreBackends {

// A database of its own on the test server, its tables made as --create-shared-database
// makes them, dropped when the fixture ends; the seat's settings in a temporary folder.
class PostgresFixture : public Fixture
{
public:
    PostgresFixture();
    ~PostgresFixture() override;

    Store& store() override { return m_store; }
    QString backend() const override { return QStringLiteral("postgres"); }
    Store& anotherSeat() override;
    // Empty when the store is ready, else why not.
    QString setUp();
    // The fixture's database: its superuser's URI, and a query's first value as text.
    QString uri() const { return m_database.uri(); }
    QString scalar(const QString& sql) { return m_database.scalar(sql); }

    // Another seat's transaction holds every table: reads go on, writes wait for the store's
    // lock time-out and fail as busy.
    bool holdDataElsewhere() override;
    // The database takes no writes from the next connection on; the store's is made anew.
    bool makeDataReadOnly() override;
    // The tables move to the server's small tablespace (scripts/test-postgres.sh makes it when
    // run as root), which is then filled, and so are the pages the tables have: every write
    // that stores something needs a new page and is refused. One fixture at a time fills it.
    bool fillDisk() override;
    void endFaults() override;
    QString meaningOf(StoreError::Kind kind) override;
    bool removeAnswerRow(const QString& code) override;
    // A database on a server was never made by release 2.2.
    bool useRelease22Data() override { return false; }

private:
    void freeDisk();
    bool setReadOnly(bool readOnly);

    QTemporaryDir m_seatFolder;
    // Released after the database is dropped, which frees the small tablespace.
    std::unique_ptr<PostgresTestServer::Session> m_diskTurn;
    PostgresTestServer::ScratchDatabase m_database;
    SeatSettings m_seat;
    PostgresStore m_store;
    std::unique_ptr<PostgresTestServer::Session> m_locker;
    std::unique_ptr<PostgresTestServer::Session> m_oldSnapshot;
    bool m_readOnly = false;
    // The other seats' own settings, each in its own file.
    std::vector<std::unique_ptr<SeatSettings>> m_otherSeats;
    std::vector<std::unique_ptr<PostgresStore>> m_otherStores;
};

} // namespace StoreBackends
