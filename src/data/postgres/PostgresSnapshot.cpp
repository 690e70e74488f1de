// The shared database written as a PC's main database file: the backup of a server, which
// restores on a PC as on a server.
#include "PostgresStore.h"

#include "Database.h"
#include "DatabaseFiles.h"
#include "PostgresBatches.h"
#include "PostgresSchema.h"
#include "SharedDatabaseTexts.h"
#include "SqliteFile.h"
#include "SqliteStatement.h"
#include "StoredNames.h"

#include <QScopedValueRollback>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

using PostgresSchema::quoted;
using PostgresSchema::quotedList;

constexpr int rowsPerPass = 2000;

// One insert statement on the new file, run once per row.
class Insert
{
public:
    Insert(sqlite3* db, const QString& table, const QStringList& columns)
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quoted(table), quotedList(columns), marks.join(','))
                                   .toUtf8();
        m_rc = sqlite3_prepare_v2(db, sql.constData(), -1, &m_statement, nullptr);
    }
    ~Insert() { sqlite3_finalize(m_statement); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    // Inserts the row's fields first..first+count-1 of the result row (null stays null).
    bool row(PGresult* result, int resultRow, int first, int count)
    {
        if (m_rc != SQLITE_OK)
            return false;
        for (int i = 0; i < count; ++i) {
            const int field = first + i;
            if (PQgetisnull(result, resultRow, field))
                sqlite3_bind_null(m_statement, i + 1);
            else
                sqlite3_bind_text(m_statement, i + 1, PQgetvalue(result, resultRow, field),
                                  PQgetlength(result, resultRow, field), SQLITE_STATIC);
        }
        const int stepped = sqlite3_step(m_statement);
        sqlite3_reset(m_statement);
        m_rc = stepped == SQLITE_DONE ? SQLITE_OK : stepped;
        return m_rc == SQLITE_OK;
    }
    int resultCode() const { return m_rc; }

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_rc = SQLITE_OK;
};

// Runs a query and hands over each row, reading the next batch while the rows of the last
// one are handed over; empty text or the reason.
QString eachRow(PGconn* conn, const QString& sql, const std::function<bool(PGresult*, int)>& row)
{
    PostgresBatches batches(conn, sql);
    bool wanted = true;
    while (PGresult* batch = batches.next()) {
        for (int index = 0; index < PQntuples(batch) && wanted; ++index)
            wanted = row(batch, index);
        PQclear(batch);
        if (!wanted)
            break;
    }
    batches.stop();
    return batches.fault();
}

// The subjects' and answers' indexes of the new file, put aside while the rows go in and made
// again afterwards: one pass over 100,000 rows each instead of an index search per row.
class IndexesAside
{
public:
    explicit IndexesAside(sqlite3* db) : m_db(db)
    {
        SqliteStatement found(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                  "AND sql IS NOT NULL AND tbl_name IN (?, ?)");
        found.bind(1, StoredNames::subjects);
        found.bind(2, StoredNames::answers);
        while (found.next()) {
            m_names << found.text(0);
            m_statements << found.text(1);
        }
        m_rc = found.failed() ? found.resultCode() : SQLITE_OK;
        for (const QString& index : std::as_const(m_names))
            if (m_rc == SQLITE_OK)
                m_rc = exec(QStringLiteral("DROP INDEX %1").arg(quoted(index)));
    }
    // Makes them again; SQLite's result code.
    int restore()
    {
        for (const QString& statement : std::as_const(m_statements))
            if (m_rc == SQLITE_OK)
                m_rc = exec(statement);
        return m_rc;
    }
    int resultCode() const { return m_rc; }

private:
    int exec(const QString& sql)
    {
        return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    sqlite3* m_db;
    QStringList m_names;
    QStringList m_statements;
    int m_rc = SQLITE_OK;
};

QString sqliteFault(sqlite3* db, int rc)
{
    return Database::failureReport(SharedDatabaseTexts::notSnapshotted(), rc,
                                   QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

QString PostgresStore::writeMainDatabase(const QString& path, const std::function<void()>& pass)
{
    namespace names = StoredNames;
    StoreError error;
    PGconn* conn = connection(&error);
    if (!conn)
        return error.reason;
    QString fault;
    if (!DatabaseFiles::createMainDatabase(path, &fault))
        return fault;
    SqliteFile file(path, SQLITE_OPEN_READWRITE, Database::busyTimeoutMs);
    sqlite3* db = file.handle();
    if (!db)
        return sqliteFault(nullptr, file.resultCode());
    // The file's shipped wordings and clinic row give way to the server's.
    int rc = sqlite3_exec(db, "BEGIN; DELETE FROM QU; DELETE FROM Theme;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return sqliteFault(db, rc);
    IndexesAside indexes(db);
    if (indexes.resultCode() != SQLITE_OK)
        return sqliteFault(db, indexes.resultCode());

    // Every read below sees the server as it was when the first one began.
    // The copy may take longer than a statement is otherwise allowed.
    // The subjects in registration order are sorted in memory, not on the server's disk, and
    // the cursors are planned for reading every row, not the first few.
    if (const StoreError begun = runScript(QStringLiteral(
            "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; SET LOCAL statement_timeout = 0; "
            "SET LOCAL work_mem = '64MB'; SET LOCAL cursor_tuple_fraction = 1.0"));
        begun.failed())
        return SharedDatabaseTexts::notSnapshotted() + QLatin1Char('\n') + begun.reason;

    const QStringList particularsAndScores = names::subjectFields + names::scoreFields();
    const QStringList answerColumns = QStringList{names::code} + names::answerFields();
    QStringList selected;
    for (const QString& field : particularsAndScores)
        selected << QStringLiteral("s.") + quoted(field);
    // A subject without its answer row gets an empty one, so the file holds it whole.
    selected << QStringLiteral("s.") + quoted(names::code);
    for (const QString& field : names::answerFields())
        selected << QStringLiteral("a.") + quoted(field);

    Insert subjectRow(db, names::subjects, particularsAndScores);
    Insert answerRow(db, names::answers, answerColumns);
    QString readFault;
    {
        // The rows are read on a thread of their own; the connection is theirs until they end.
        const QScopedValueRollback<bool> lent(m_connectionLent, true);
        qint64 rows = 0;
        readFault = eachRow(
            conn,
            QStringLiteral("SELECT %1 FROM %2 AS s LEFT JOIN %3 AS a ON lower(a.%4) = lower(s.%4) "
                           "ORDER BY s.%5")
                .arg(selected.join(QStringLiteral(", ")), quoted(names::subjects),
                     quoted(names::answers), quoted(names::code), quoted(PostgresSchema::position)),
            [&](PGresult* result, int index) {
                if (!subjectRow.row(result, index, 0, int(particularsAndScores.size()))
                    || !answerRow.row(result, index, int(particularsAndScores.size()),
                                      int(answerColumns.size())))
                    return false;
                ++rows;
                if (pass && rows % rowsPerPass == 0)
                    pass();
                return true;
            });
        if (readFault.isEmpty()) {
            Insert wordingRow(db, names::wordings, {names::wordingItem, names::wordingText});
            readFault = eachRow(
                conn,
                QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY length(%1), %1")
                    .arg(quoted(names::wordingItem), quoted(names::wordingText), quoted(names::wordings)),
                [&](PGresult* result, int index) { return wordingRow.row(result, index, 0, 2); });
            if (wordingRow.resultCode() != SQLITE_OK)
                rc = wordingRow.resultCode();
        }
        if (readFault.isEmpty()) {
            Insert clinicRow(db, names::clinic, {names::theme, names::clinicName, names::clinicAddress});
            readFault = eachRow(
                conn,
                QStringLiteral("SELECT %1, %2, %3 FROM %4 LIMIT 1")
                    .arg(quoted(names::theme), quoted(names::clinicName), quoted(names::clinicAddress),
                         quoted(names::clinic)),
                [&](PGresult* result, int index) { return clinicRow.row(result, index, 0, 3); });
            if (clinicRow.resultCode() != SQLITE_OK)
                rc = clinicRow.resultCode();
        }
    }
    runScript(QStringLiteral("ROLLBACK"));
    for (const Insert* insert : {&subjectRow, &answerRow})
        if (insert->resultCode() != SQLITE_OK)
            rc = insert->resultCode();
    if (rc != SQLITE_OK)
        return sqliteFault(db, rc);
    if (!readFault.isEmpty())
        return SharedDatabaseTexts::notSnapshotted() + QLatin1Char('\n') + cleaned(readFault);
    rc = indexes.restore();
    if (rc != SQLITE_OK)
        return sqliteFault(db, rc);
    rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? QString() : sqliteFault(db, rc);
}
