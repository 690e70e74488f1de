#include "StoreBackends.h"

#include "PostgresFixture.h"
#include "PostgresTestServer.h"
#include "SqliteFile.h"
#include "TestProgramFolder.h"
#include "UnwritableFile.h"

#include <QTest>

#include <sqlite3.h>

namespace StoreBackends {

namespace {

// The files of a fresh program folder, as at first start.
class FilesFixture : public Fixture
{
public:
    ~FilesFixture() override
    {
        releaseWriteLock();
        makeWritable();
    }
    Store& store() override { return m_folder.context().store(); }
    QString backend() const override { return QStringLiteral("files"); }
    bool isValid() const { return m_folder.isValid(); }

    bool holdWriteLock() override
    {
        m_lock = std::make_unique<SqliteFile>(mainFile(), SQLITE_OPEN_READWRITE, 0);
        if (m_lock->handle()
            && sqlite3_exec(m_lock->handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr)
                == SQLITE_OK)
            return true;
        qWarning("no write lock taken: %s", qPrintable(m_lock->errorText()));
        m_lock.reset();
        return false;
    }
    void releaseWriteLock() override
    {
        if (m_lock)
            sqlite3_exec(m_lock->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        m_lock.reset();
    }

    // A connection opened while the file refuses writes is a read-only one.
    bool makeReadOnly() override
    {
        m_readOnly = std::make_unique<UnwritableFile>(mainFile());
        if (!m_readOnly->isRefusing()) {
            qWarning("this file system cannot make a file refuse writes");
            m_readOnly.reset();
            return false;
        }
        store().reconnect();
        return true;
    }
    void makeWritable() override
    {
        if (!m_readOnly)
            return;
        m_readOnly.reset();
        store().reconnect();
    }

    // The file may not grow past the pages it has: SQLite refuses as when the disk is full
    // (until the store connects anew).
    bool fillDisk() override
    {
        const int pages = m_folder.scalar(QStringLiteral("PRAGMA page_count")).toInt();
        m_folder.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        return m_folder.scalar(QStringLiteral("PRAGMA max_page_count")).toInt() == pages;
    }

    bool removeAnswerRow(const QString& code) override
    {
        m_folder.exec(QStringLiteral("DELETE FROM Answer WHERE Code = ?"), {code});
        return m_folder.scalar(QStringLiteral("SELECT count(*) FROM Answer WHERE Code = ?"),
                               {code})
                   .toInt()
            == 0;
    }

private:
    QString mainFile() { return m_folder.context().mainDatabase(); }

    TestProgramFolder m_folder;
    std::unique_ptr<SqliteFile> m_lock;
    std::unique_ptr<UnwritableFile> m_readOnly;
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
