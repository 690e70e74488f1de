/*
 * Reads one page of the report from the shared connection: the subjects' particulars and score
 * sums, optionally filtered on one field, with rowids above `after`, in rowid order. Each row
 * becomes a Subject and a Scores handed to the callback. *last ends at the last rowid handed over,
 * so the caller passes it back as `after` for the next page.
 */
#include "SqliteStore.h"

#include "Database.h"
#include "SqliteErrors.h"
#include "StoredNames.h"


#include <sqlite3.h>

#include <iterator>

namespace {


// The cell at `column` of the current row as text (empty for NULL).
QString cell(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // NULL gives an empty string; the byte count, not a terminating zero, bounds the text.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}


} // namespace

StoreError SqliteStore::reportPage(const SubjectFilter& filter, qint64 after, int limit,
                                   const std::function<void(const Subject&, const Scores&)>& row,
                                   qint64* last)
{
    // Starting at `after` means an empty page, or an early return, leaves the caller where it was.
    if (last)
        *last = after;
    if (limit <= 0) // SQLite reads a negative limit as none at all
        return StoreError::none();
    StoreError failure;
    sqlite3* handle = SqliteErrors::sharedHandle(mainFile(), &failure);
    if (!handle)
        return failure;
    // Stepped with SQLite's own calls on the shared connection: a long table is read cell by
    // cell without a variant made for each.
    QStringList columns{QStringLiteral("rowid")};
    // Column order matters below: rowid at 0, then the particulars, then the sums. With 3 subject
    // fields, for example, the first sum is column 4.
    for (const QString& field : StoredNames::subjectFields + StoredNames::scoreFields())
        columns << Database::quoted(field);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ")
                      .arg(columns.join(QStringLiteral(", ")),
                           Database::quoted(StoredNames::subjects));
    if (!filter.all)
        sql += Database::quoted(StoredNames::fieldOf(filter.field)) + QStringLiteral(" = ? AND ");
    sql += QStringLiteral("rowid > ? ORDER BY rowid LIMIT ?");

    sqlite3_stmt* statement = nullptr;
    // -1 lets SQLite read up to the terminating zero of the temporary UTF-8 array, which lasts
    // until the call returns.
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr)
        != SQLITE_OK) {
        // finalize takes a null statement without effect, so this is harmless when prepare made
        // none.
        sqlite3_finalize(statement);
        return SqliteErrors::lastFailure(handle);
    }
    int parameter = 1;
    // SQLITE_STATIC does not copy the value, so this array must outlive the stepping, which it
    // does at function scope.
    const QByteArray value = filter.value.toUtf8();
    if (!filter.all)
        sqlite3_bind_text(statement, parameter++, value.constData(), int(value.size()),
                          SQLITE_STATIC);
    sqlite3_bind_int64(statement, parameter++, after);
    // Unfiltered, the rowid is ?1 and the limit ?2; filtered, the value takes ?1, the rowid ?2 and
    // the limit ?3.
    sqlite3_bind_int(statement, parameter++, limit);

    constexpr int particularCount = StoredNames::subjectFieldCount;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        Subject subject;
        for (int i = 0; i < particularCount; ++i)
            subject.*StoredNames::subjectMembers[i] = cell(statement, 1 + i);
        Scores scores;
        for (int i = 0; i < int(scores.sums.size()); ++i)
            scores.sums[i] = cell(statement, 1 + particularCount + i);
        if (last)
            *last = sqlite3_column_int64(statement, 0);
        row(subject, scores);
    }
    // The outcome is taken before finalizing, while the connection's error still describes the
    // failed step.
    const StoreError result = rc == SQLITE_DONE ? StoreError::none() : SqliteErrors::lastFailure(handle);
    sqlite3_finalize(statement);
    return result;
}
