/*
 * Supplies the store fixtures that the store tests run on: one for files, built on a temporary
 * program folder with three SQLite databases, and a postgres one when its test server is
 * available. The files fixture arranges each fault directly on the database files: an exclusive
 * transaction on a second connection, changed permissions or the immutable flag, or the full
 * switch of FullDiskVfs. After each change it reconnects the store so that the store's connections
 * meet the new state. endFaults undoes every fault and also runs from the destructor, so a test
 * that fails midway leaves no fault behind.
 */
#include "StoreBackends.h"

#include "Database.h"
#include "FullDiskVfs.h"
#include "PostgresFixture.h"
#include "PostgresTestServer.h"
#include "TestProgramFolder.h"
#include "UnwritableFile.h"

#include <QDir>
#include <QFile>

#include <QTest>

#include <sqlite3.h>

#include <vector>

namespace StoreBackends {

namespace {

// The files of a fresh program folder, as at first start.
class FilesFixture : public Fixture
{
public:
    ~FilesFixture() override { endFaults(); }

    Store& store() override { return m_folder.context().store(); }
    QString backend() const override { return QStringLiteral("files"); }
    QString meaningOf(StoreError::Kind kind) override
    {
        // Maps each refusal kind to the SQLite code that stands for it, so the expected wording is
        // exactly what Database::describeFailure gives. Every kind other than Busy and DiskFull
        // reads as SQLITE_READONLY.
        return Database::describeFailure(kind == StoreError::Kind::Busy       ? SQLITE_BUSY
                                         : kind == StoreError::Kind::DiskFull ? SQLITE_FULL
                                                                              : SQLITE_READONLY);
    }
    Store& anotherSeat() override
    {
        // One process shares a connection per file; the other seat's store is its own all
        // the same, with a context of its own on the same folder.
        m_otherContexts.push_back(
            std::make_unique<AppContext>(m_folder.services(), m_folder.path()));
        // Each context is a heap object owned by the vector, so the returned store reference stays
        // valid when the vector grows, for as long as the fixture lives.
        return m_otherContexts.back()->store();
    }
    bool isValid() const { return m_folder.isValid(); }

    bool holdDataElsewhere() override
    {
        for (const QString& file : files()) {
            // The store's connection is opened before the lock is taken (opening it sets its
            // journal mode), and made to give up waiting after a moment.
            sqlite3_busy_timeout(Database::nativeHandle(Database::connection(file)), 50);
            // The second connection is appended to m_holders before its lock is tried, so
            // endFaults closes it even when opening or BEGIN EXCLUSIVE fails.
            sqlite3* other = nullptr;
            sqlite3_open_v2(QFile::encodeName(file).constData(), &other, SQLITE_OPEN_READWRITE,
                            nullptr);
            m_holders.append(other);
            // Returning at the first refusal leaves the files locked so far held until endFaults.
            if (sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
        }
        return true;
    }

    bool makeDataReadOnly() override
    {
        for (const QString& file : files()) {
            // Each file stays unwritable while its UnwritableFile lives in m_unwritable, and it
            // returns to its former state when the vector is cleared.
            m_unwritable.push_back(std::make_unique<UnwritableFile>(file));
            if (!m_unwritable.back()->isRefusing())
                return false;
        }
        // Connections opened before would still write: they are opened anew.
        store().reconnect();
        return true;
    }

    bool fillDisk() override
    {
        FullDiskVfs::setFull(true);
        m_diskFull = true;
        // Fresh connections are opened only after the switch is set.
        store().reconnect();
        return true;
    }

    void endFaults() override
    {
        for (sqlite3* holder : std::as_const(m_holders))
            sqlite3_close_v2(holder); // its transaction is rolled back
        m_holders.clear();
        // Destroying each UnwritableFile releases its file.
        m_unwritable.clear();
        if (m_diskFull)
            FullDiskVfs::setFull(false);
        m_diskFull = false;
        // The store's connections come back with their usual waiting and writing.
        store().reconnect();
    }

    bool removeAnswerRow(const QString& code) override
    {
        // Only the Answer row goes, and the IDE particulars stay. True only when no Answer row
        // with the code is left.
        m_folder.exec(QStringLiteral("DELETE FROM Answer WHERE Code = ?"), {code});
        return m_folder.scalar(QStringLiteral("SELECT count(*) FROM Answer WHERE Code = ?"),
                               {code})
                   .toInt()
            == 0;
    }

    bool useRelease22Data() override
    {
        store().reconnect();
        const QDir release(QStringLiteral(KORVELIND_RELEASE_22_DIR));
        const AppContext& context = m_folder.context();
        // Each release file replaces the folder's own database of that role under the folder's
        // file name, with owner read and write permission only. A failed copy or permission change
        // returns false and leaves the remaining files as they were.
        for (const auto& [from, to] :
             {std::pair{release.filePath("DBKorvelind/DBKorvelind.mdb"), context.mainDatabase()},
              std::pair{release.filePath("DABSH.skn"), context.settingsDatabase()},
              std::pair{release.filePath("Sample.mdb"), context.logoDatabase()}}) {
            QFile::remove(to);
            if (!QFile::copy(from, to)
                || !QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner))
                return false;
        }
        // True only when preparing the replaced data reports no fault.
        return store().prepare().isEmpty();
    }

private:
    QStringList files()
    {
        const AppContext& context = m_folder.context();
        return {context.mainDatabase(), context.settingsDatabase(), context.logoDatabase()};
    }

    TestProgramFolder m_folder;
    std::vector<std::unique_ptr<AppContext>> m_otherContexts;
    QList<sqlite3*> m_holders;
    std::vector<std::unique_ptr<UnwritableFile>> m_unwritable;
    bool m_diskFull = false;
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

// Null for an unknown name, for an invalid program folder, or for a fault in preparing or setting
// up. Each reason is printed as a warning, except an invalid folder, which returns null silently.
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
