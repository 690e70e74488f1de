// The directory's pages and the CSV export's rows, stepped with SQLite's own calls: a long
// list is read cell by cell, and Qt's SQL layer would wrap every cell in a variant first.
#include "SqliteStore.h"

#include "Database.h"
#include "SqliteErrors.h"
#include "SqliteFile.h"
#include "StoredNames.h"

#include <sqlite3.h>

namespace {

// The subjects' field a filter compares, quoted for SQL.
QString filterColumn(SubjectField field)
{
    return Database::quoted(StoredNames::fieldOf(field));
}

// A statement finalized on every way out.
struct Statement
{
    ~Statement() { sqlite3_finalize(handle); }
    sqlite3_stmt* handle = nullptr;
};

// The filter's value is bound, never spliced into the statement's text; the fields compare
// without regard to letter case by their own collation, as the indexes on them do.
bool bindValue(sqlite3_stmt* statement, int parameter, const QByteArray& value)
{
    return sqlite3_bind_text(statement, parameter, value.constData(), int(value.size()),
                             SQLITE_STATIC)
           == SQLITE_OK;
}

QByteArrayView cell(sqlite3_stmt* statement, int column)
{
    // The text first, then its length (SQLite's safe order); the text stays valid while the
    // other cells of the row are read.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QByteArrayView(text, text ? sqlite3_column_bytes(statement, column) : 0);
}

} // namespace

StoreError SqliteStore::directoryPage(const SubjectFilter& filter, qint64 after, int limit,
                                      const std::function<void(const DirectoryRow&)>& row,
                                      qint64* last)
{
    if (last)
        *last = after;
    // SQLite reads a negative limit as none at all.
    if (limit <= 0)
        return StoreError::none();
    StoreError failure;
    sqlite3* handle = SqliteErrors::sharedHandle(mainFile(), &failure);
    if (!handle)
        return failure;

    // Each page is its own short, finished read keyed on the last rowid handed over: no
    // statement stays open between pages, and rows stored meanwhile are seen by later pages.
    const QString subjects = Database::quoted(StoredNames::subjects);
    QString sql = QStringLiteral("SELECT rowid, %1, %2, %3, %4 FROM %5 WHERE ")
                      .arg(filterColumn(SubjectField::Code), filterColumn(SubjectField::FirstName),
                           filterColumn(SubjectField::LastName), filterColumn(SubjectField::Group),
                           subjects);
    if (!filter.all)
        sql += filterColumn(filter.field) + QStringLiteral(" = ? AND ");
    sql += QStringLiteral("rowid > ? ORDER BY rowid LIMIT ?");
    const QByteArray sqlText = sql.toUtf8();
    Statement statement;
    if (sqlite3_prepare_v2(handle, sqlText.constData(), int(sqlText.size()), &statement.handle,
                           nullptr)
        != SQLITE_OK)
        return SqliteErrors::lastFailure(handle);
    const QByteArray value = filter.value.toUtf8();
    int parameter = 1;
    if (!filter.all && !bindValue(statement.handle, parameter++, value))
        return SqliteErrors::lastFailure(handle);
    sqlite3_bind_int64(statement.handle, parameter++, after);
    sqlite3_bind_int(statement.handle, parameter, limit);

    DirectoryRow cells;
    int result;
    while ((result = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        for (int column = 0; column < int(cells.cells.size()); ++column)
            cells.cells[column] = cell(statement.handle, column + 1);
        row(cells);
        if (last)
            *last = sqlite3_column_int64(statement.handle, 0);
    }
    if (result != SQLITE_DONE)
        return SqliteErrors::lastFailure(handle);
    return StoreError::none();
}

StoreError SqliteStore::exportRows(const SubjectFilter& filter,
                                   const std::function<bool(const ExportRow&)>& row)
{
    // A read-only connection of its own: one pass over every row gains little from a large
    // page cache, and a small one keeps the export's memory the same whatever the number of
    // subjects. Another program writing the file at that moment is waited for, as elsewhere.
    SqliteFile file(mainFile(), SQLITE_OPEN_READONLY, Database::busyTimeoutMs);
    sqlite3* db = file.handle();
    if (!db)
        return SqliteErrors::fromCode(file.resultCode(), file.errorText());
    sqlite3_exec(db, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);

    // The particulars and scores from the subject's row, the answers from its answer row; a
    // subject without an answer row is still handed over, with empty answers.
    const QString subjects = Database::quoted(StoredNames::subjects);
    const QString answers = Database::quoted(StoredNames::answers);
    const QStringList answerFields = StoredNames::answerFields();
    QStringList columns;
    for (const QString& name : exportHeader())
        columns << (answerFields.contains(name) ? answers : subjects) + QLatin1Char('.')
                       + Database::quoted(name);
    const QString code = Database::quoted(StoredNames::code);
    QString sql = QStringLiteral("SELECT %1 FROM %2 LEFT JOIN %3 ON %3.%4 = %2.%4")
                      .arg(columns.join(QLatin1Char(',')), subjects, answers, code);
    if (!filter.all)
        sql += QStringLiteral(" WHERE %1.%2 = ?").arg(subjects, filterColumn(filter.field));
    sql += QStringLiteral(" ORDER BY %1.rowid").arg(subjects);
    const QByteArray sqlText = sql.toUtf8();
    Statement statement;
    if (sqlite3_prepare_v2(db, sqlText.constData(), int(sqlText.size()), &statement.handle,
                           nullptr)
        != SQLITE_OK)
        return SqliteErrors::lastFailure(db);
    const QByteArray value = filter.value.toUtf8();
    if (!filter.all && !bindValue(statement.handle, 1, value))
        return SqliteErrors::lastFailure(db);

    // One list of cells, refilled for every row: the row's bytes go from the file to the
    // caller as they are, with no conversion and no allocation on the way.
    ExportRow cells(sqlite3_column_count(statement.handle));
    QByteArrayView* out = cells.data();
    int result;
    while ((result = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        for (int column = 0; column < cells.size(); ++column)
            out[column] = cell(statement.handle, column);
        if (!row(cells))
            return StoreError::none();
    }
    if (result != SQLITE_DONE)
        return SqliteErrors::lastFailure(db);
    return StoreError::none();
}
