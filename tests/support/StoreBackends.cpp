#include "StoreBackends.h"

#include "PostgresStore.h"
#include "PostgresTestServer.h"
#include "SeatSettings.h"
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
    ~PostgresFixture() override { m_store.reconnect(); }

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

private:
    QTemporaryDir m_seatFolder;
    PostgresTestServer::ScratchDatabase m_database;
    SeatSettings m_seat;
    PostgresStore m_store;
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
