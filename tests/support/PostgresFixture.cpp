/*
 * Implements the PostgreSQL side of the store fixture: a scratch database holding the store's
 * tables, and seat settings in a temporary folder. It provokes three faults. Busy comes from a
 * second session locking every table. Read-only comes from an ALTER DATABASE issued from another
 * database. A full disk comes from moving the tables into a small tablespace, filling it with text
 * that does not compress, and packing each table's pages while an old snapshot keeps the deleted
 * rows alive. `endFaults` undoes all three.
 */
#include "PostgresFixture.h"

#include "PostgresSchema.h"
#include "PostgresTexts.h"
#include "StoredNames.h"

namespace StoreBackends {

namespace {

// Warns with the fault text and reports success only when that text is empty.
bool done(const QString& fault)
{
    if (!fault.isEmpty())
        qWarning("%s", qPrintable(fault));
    return fault.isEmpty();
}

// Every table of the store with a column to rewrite.
const QList<QPair<QString, QString>>& tablesWithAColumn()
{
    using namespace StoredNames;
    // Pairs of table and column: the lock names every table, and the page filling writes the
    // column.
    static const QList<QPair<QString, QString>> tables = {
        {subjects, code}, {answers, code}, {clinic, theme}, {wordings, wordingItem},
        {logo, logoField}};
    return tables;
}

} // namespace

// Members start in declaration order, so the folder and database exist before the seat and store
// that are built from them.
PostgresFixture::PostgresFixture()
    : m_seat(m_seatFolder.filePath(QStringLiteral("seat.conf"))), m_store(m_database.uri(), m_seat)
{
}

PostgresFixture::~PostgresFixture()
{
    // The locking and snapshot sessions close first, ending their transactions, before the store
    // reconnects.
    m_locker.reset();
    m_oldSnapshot.reset();
    m_store.reconnect();
}

QString PostgresFixture::setUp()
{
    // A database that could not be made is reported before any table is tried.
    if (!m_database.error().isEmpty())
        return m_database.error();
    if (const QString fault = m_store.createTables(); !fault.isEmpty())
        return fault;
    return m_store.prepare();
}

bool PostgresFixture::holdDataElsewhere()
{
    QStringList tables;
    for (const auto& table : tablesWithAColumn())
        tables << PostgresSchema::quoted(table.first);
    // The lock lasts as long as this session, whose transaction stays open until `m_locker` is
    // reset.
    m_locker = std::make_unique<PostgresTestServer::Session>(m_database.uri());
    // EXCLUSIVE mode still lets plain reads through but blocks every write.
    return done(m_locker->exec(QStringLiteral("BEGIN; LOCK TABLE %1 IN EXCLUSIVE MODE")
                                   .arg(tables.join(QStringLiteral(", ")))));
}

QString PostgresFixture::meaningOf(StoreError::Kind kind)
{
    // Every kind other than Busy and DiskFull gets the read-only text.
    switch (kind) {
    case StoreError::Kind::Busy:
        return PostgresTexts::serverBusy().arg(m_store.location());
    case StoreError::Kind::DiskFull:
        return PostgresTexts::serverFull();
    default:
        return PostgresTexts::serverReadOnly().arg(m_store.location());
    }
}

bool PostgresFixture::makeDataReadOnly()
{
    return setReadOnly(true);
}

bool PostgresFixture::setReadOnly(bool readOnly)
{
    // Remembered so that `endFaults` knows it has a setting to reset.
    m_readOnly = readOnly;
    // Said from another database: a read-only one would refuse even this.
    PostgresTestServer::Session server(PostgresTestServer::uri(QStringLiteral("postgres")));
    // The setting applies to sessions that start after it, hence the reconnect below.
    const bool set = done(server.exec(
        QStringLiteral("ALTER DATABASE %1 %2")
            .arg(m_database.name(), readOnly ? QStringLiteral("SET default_transaction_read_only = on")
                                             : QStringLiteral("RESET default_transaction_read_only"))));
    m_store.reconnect();
    return set;
}

bool PostgresFixture::fillDisk()
{
    // The tablespace must already exist on the server; without it the disk cannot be filled.
    if (m_database.scalar("SELECT count(*) FROM pg_tablespace WHERE spcname = 'korv_small'")
        != QLatin1String("1")) {
        qWarning("the test server has no small tablespace to fill");
        return false;
    }
    m_diskTurn = std::make_unique<PostgresTestServer::Session>(
        PostgresTestServer::uri(QStringLiteral("postgres")));
    // Blocks until no other holder has this advisory lock, so one fixture fills the tablespace at
    // a time; `m_diskTurn` holds it until `freeDisk` or destruction.
    if (!done(m_diskTurn->exec(QStringLiteral("SELECT pg_advisory_lock(7510420)"))))
        return false;

    // Every table and index moves; the subjects' texts are kept apart and uncompressed, so a
    // long one needs new pages, as a large write needs new pages of a file.
    QString move = QStringLiteral("ALTER TABLE ALL IN TABLESPACE pg_default SET TABLESPACE "
                                  "korv_small; ALTER INDEX ALL IN TABLESPACE pg_default SET "
                                  "TABLESPACE korv_small; ");
    // EXTERNAL keeps long values out of line and uncompressed, so they need new pages.
    for (const QString& field : StoredNames::subjectFields + StoredNames::scoreFields())
        move += QStringLiteral("ALTER TABLE \"IDE\" ALTER %1 SET STORAGE EXTERNAL; ")
                    .arg(PostgresSchema::quoted(field));
    move += QStringLiteral(
        "CREATE TABLE filler (b text) TABLESPACE korv_small; "
        "ALTER TABLE filler ALTER b SET STORAGE PLAIN; "
        // Adds the smallest rows to a table and removes them, committing each, until no page
        // has room for another: the removed rows stay while an older snapshot may see them.
        "CREATE PROCEDURE fill_pages(target_table text, target_field text) LANGUAGE plpgsql "
        "AS $$ DECLARE added tid; BEGIN LOOP "
        "EXECUTE format('INSERT INTO %I (%I) VALUES (%L) RETURNING ctid', target_table, "
        "target_field, '') INTO added; "
        "EXECUTE format('DELETE FROM %I WHERE ctid = $1', target_table) USING added; COMMIT; "
        "END LOOP; END $$");
    if (!done(m_database.exec(move)))
        return false;
    // The snapshot that keeps the removed rows.
    m_oldSnapshot = std::make_unique<PostgresTestServer::Session>(m_database.uri());
    // The first SELECT fixes the snapshot, so rows that are later deleted and committed still
    // cannot be reclaimed.
    if (!done(m_oldSnapshot->exec(
            QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ; SELECT count(*) FROM filler"))))
        return false;
    // Random text does not compress: the insert fails when the file system is full.
    const QString full = m_database.exec(QStringLiteral(
        "INSERT INTO filler SELECT string_agg(md5(random()::text || n::text || i::text), '') "
        "FROM generate_series(1, 4000) AS n, generate_series(1, 60) AS i GROUP BY n"));
    // The insert is meant to fail; any other outcome means the tablespace still has room.
    if (!full.contains(QLatin1String("No space left"))) {
        qWarning("the small tablespace did not fill: %s", qPrintable(full));
        return false;
    }
    // `fill_pages` loops with no exit of its own and only stops on an error; "No space left" is
    // the expected end, and empty text is accepted too.
    for (const auto& [table, field] : tablesWithAColumn()) {
        const QString filled = m_database.exec(
            QStringLiteral("CALL fill_pages('%1', '%2')").arg(table, field));
        if (!filled.isEmpty() && !filled.contains(QLatin1String("No space left"))) {
            qWarning("the pages of %s did not fill: %s", qPrintable(table), qPrintable(filled));
            return false;
        }
    }
    return true;
}

void PostgresFixture::freeDisk()
{
    // Without the advisory session, nothing was filled.
    if (!m_diskTurn)
        return;
    // The snapshot ends before the drop, and the advisory lock is released only after the space is
    // freed.
    m_oldSnapshot.reset();
    done(m_database.exec(QStringLiteral("DROP TABLE filler")));
    m_diskTurn.reset();
}

void PostgresFixture::endFaults()
{
    // Releases the lock first, then the disk, and resets read-only only if it was set.
    m_locker.reset();
    freeDisk();
    if (m_readOnly)
        setReadOnly(false);
}

bool PostgresFixture::removeAnswerRow(const QString& code)
{
    // Doubling single quotes keeps the code inside the SQL literal; `lower()` on both sides
    // matches codes whatever their case.
    return done(m_database.exec(
        QStringLiteral("DELETE FROM \"Answer\" WHERE lower(\"Code\") = lower('%1')")
            .arg(QString(code).replace(QLatin1Char('\''), QStringLiteral("''")))));
}

Store& PostgresFixture::anotherSeat()
{
    // The first extra seat is `seat2.conf`, the next `seat3.conf`; each store refers to the
    // settings kept alive beside it.
    m_otherSeats.push_back(std::make_unique<SeatSettings>(
        m_seatFolder.filePath(QStringLiteral("seat%1.conf").arg(m_otherSeats.size() + 2))));
    m_otherStores.push_back(std::make_unique<PostgresStore>(m_database.uri(), *m_otherSeats.back()));
    return *m_otherStores.back();
}

} // namespace StoreBackends
